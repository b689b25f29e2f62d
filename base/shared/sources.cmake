# Headers every area shares: the export rules, the interface language and the result
# codes of register operations.
set(KST_AREA_USES "")
set(KST_AREA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/kestro_global.h
  ${CMAKE_CURRENT_LIST_DIR}/LanguageSet.h
  ${CMAKE_CURRENT_LIST_DIR}/RegisterResult.h)
