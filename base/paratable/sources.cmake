# The parameter table, its row record, its file and its icons.
set(KST_AREA_USES shared)
set(KST_AREA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/STRUCT_PARAMETER_TABLE.h
  ${CMAKE_CURRENT_LIST_DIR}/CParaTable_Kst.h
  ${CMAKE_CURRENT_LIST_DIR}/CParaTable_Kst.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParaTableFile.h
  ${CMAKE_CURRENT_LIST_DIR}/ParaTableFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paratable.qrc)
