# The program's table set-up comes from the program's own records (base library and the
# proportional resizer only).
set(KST_PARATABLE_TEST_FIXTURE
  ${CMAKE_CURRENT_LIST_DIR}/ParaTableRows.h
  ${CMAKE_SOURCE_DIR}/app/window/ProgramParaTableRecords.h
  ${CMAKE_SOURCE_DIR}/app/window/ProgramParaTableRecords.cpp
  ${CMAKE_SOURCE_DIR}/app/window/ProportionalResizer.h
  ${CMAKE_SOURCE_DIR}/app/window/ProportionalResizer.cpp)

kst_add_test(tst_paratable_layout
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paratable_layout.cpp ${KST_PARATABLE_TEST_FIXTURE})
kst_add_test(tst_paratable_editing
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paratable_editing.cpp ${KST_PARATABLE_TEST_FIXTURE})
kst_add_test(tst_paratable_files
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paratable_files.cpp ${KST_PARATABLE_TEST_FIXTURE})
foreach(suite tst_paratable_layout tst_paratable_editing tst_paratable_files)
  target_include_directories(${suite} PRIVATE ${CMAKE_SOURCE_DIR}/app/window)
endforeach()
# The parameter file's text and reading rule; the class stays inside the library, so its
# suite compiles it in.
kst_add_test(tst_para_table_file
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_para_table_file.cpp
          ${CMAKE_SOURCE_DIR}/base/paratable/ParaTableFile.h
          ${CMAKE_SOURCE_DIR}/base/paratable/ParaTableFile.cpp)
