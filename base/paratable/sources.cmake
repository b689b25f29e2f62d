# Sources of the parameter table, with its icons.
list(APPEND KST_BASE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/STRUCT_PARAMETER_TABLE.h
  ${CMAKE_CURRENT_LIST_DIR}/CParaTable_Kst.h
  ${CMAKE_CURRENT_LIST_DIR}/CParaTable_Kst.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paratable.qrc)
