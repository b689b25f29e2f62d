# Headers every area shares: the export rules, the interface language, the result codes
# of register operations, the text of a record's fixed-size field, the widgets of a
# layout, the all-or-nothing write of a file and the new file named by a time.
set(KST_AREA_USES "")
set(KST_AREA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/kestro_global.h
  ${CMAKE_CURRENT_LIST_DIR}/FieldText.h
  ${CMAKE_CURRENT_LIST_DIR}/LaidOutWidgets.h
  ${CMAKE_CURRENT_LIST_DIR}/LanguageSet.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterResult.h
  ${CMAKE_CURRENT_LIST_DIR}/StampedFile.h
  ${CMAKE_CURRENT_LIST_DIR}/WriteWholeFile.h)
