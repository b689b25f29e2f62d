# The program's chart set-up comes from the program's own records (base library only).
set(KST_CHART_TEST_FIXTURE
  ${CMAKE_CURRENT_LIST_DIR}/ProgramChart.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramChart.cpp
  ${CMAKE_SOURCE_DIR}/app/ProgramChartRecords.h
  ${CMAKE_SOURCE_DIR}/app/ProgramChartRecords.cpp)

kst_add_test(tst_chart_setup
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chart_setup.cpp ${KST_CHART_TEST_FIXTURE})
kst_add_test(tst_chart_feed
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chart_feed.cpp ${KST_CHART_TEST_FIXTURE})
kst_add_test(tst_chart_record
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chart_record.cpp ${KST_CHART_TEST_FIXTURE})
target_include_directories(tst_chart_setup PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_include_directories(tst_chart_feed PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_include_directories(tst_chart_record PRIVATE ${CMAKE_SOURCE_DIR}/app)
