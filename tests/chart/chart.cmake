# The program's chart set-up comes from the program's own records (base library only).
set(KST_CHART_TEST_FIXTURE
  ${CMAKE_CURRENT_LIST_DIR}/ProgramChart.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramChart.cpp
  ${CMAKE_SOURCE_DIR}/app/window/ProgramChartRecords.h
  ${CMAKE_SOURCE_DIR}/app/window/ProgramChartRecords.cpp)

kst_add_test(tst_chart_setup
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chart_setup.cpp ${KST_CHART_TEST_FIXTURE})
kst_add_test(tst_chart_feed
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chart_feed.cpp ${KST_CHART_TEST_FIXTURE})
kst_add_test(tst_chart_record
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chart_record.cpp ${KST_CHART_TEST_FIXTURE})
kst_add_test(tst_chart_picture
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chart_picture.cpp ${KST_CHART_TEST_FIXTURE})
foreach(suite tst_chart_setup tst_chart_feed tst_chart_record tst_chart_picture)
  target_include_directories(${suite} PRIVATE ${CMAKE_SOURCE_DIR}/app/window)
endforeach()
