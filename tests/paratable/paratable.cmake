kst_add_test(tst_paratable_layout
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paratable_layout.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaTableRows.h)
kst_add_test(tst_paratable_editing
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paratable_editing.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaTableRows.h)
kst_add_test(tst_paratable_files
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paratable_files.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaTableRows.h)
