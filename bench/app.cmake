# Benchmarks of the program, on the real main window with the program test fixture.
kst_add_bench(bench_pacer_ticks
  LIBS rv520_app kst_test_support Qt5::Test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/bench_pacer_ticks.cpp
          ${CMAKE_CURRENT_LIST_DIR}/support/QtBenchmarkMain.cpp
          ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.h
          ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.cpp)
target_include_directories(bench_pacer_ticks PRIVATE ${CMAKE_SOURCE_DIR}/tests/app ${CMAKE_CURRENT_LIST_DIR}/support)
