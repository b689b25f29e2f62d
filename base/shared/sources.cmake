# Headers every area shares: the export rules, the interface language, the result codes
# of register operations, the text of a record's fixed-size field, the widgets of a
# layout, the all-or-nothing write of a file, the new file named by a time and the
# guard that marks something running for a scope.
set(KST_AREA_USES "")
set(KST_AREA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/kestro_global.h
  ${CMAKE_CURRENT_LIST_DIR}/FieldText.h
  ${CMAKE_CURRENT_LIST_DIR}/LaidOutWidgets.h
  ${CMAKE_CURRENT_LIST_DIR}/LanguageSet.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterResult.h
  ${CMAKE_CURRENT_LIST_DIR}/RunningScope.h
  ${CMAKE_CURRENT_LIST_DIR}/StampedFile.h
  ${CMAKE_CURRENT_LIST_DIR}/WriteWholeFile.h)
