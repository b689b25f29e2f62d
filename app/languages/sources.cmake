# The interface language, the menu bar's records, and the help and about windows.
set(RV520_FEATURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/about.h
  ${CMAKE_CURRENT_LIST_DIR}/about.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help.h
  ${CMAKE_CURRENT_LIST_DIR}/help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramLanguage.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramMenuRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramMenuRecords.cpp)
