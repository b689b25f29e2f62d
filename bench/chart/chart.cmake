# The chart benchmark builds the chart with the same set-up code as the chart tests.
kst_add_bench(bench_chart_feed
  LIBS baseClass_Kestro_64_release Qt5::Test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_chart_feed.cpp
          ${KST_BENCH_QT_MAIN}
          ${CMAKE_SOURCE_DIR}/tests/chart/ProgramChart.h
          ${CMAKE_SOURCE_DIR}/tests/chart/ProgramChart.cpp
          ${CMAKE_SOURCE_DIR}/app/window/ProgramChartRecords.h
          ${CMAKE_SOURCE_DIR}/app/window/ProgramChartRecords.cpp)
target_include_directories(bench_chart_feed PRIVATE ${CMAKE_SOURCE_DIR}/tests/chart ${CMAKE_SOURCE_DIR}/app/window)
