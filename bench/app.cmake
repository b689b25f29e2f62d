# Benchmarks of the program (bench/app/), linking the program's code.
if(TARGET kst_test_support)
  add_executable(bench_startup_probe ${CMAKE_CURRENT_LIST_DIR}/app/startup_probe.cpp)
  target_link_libraries(bench_startup_probe PRIVATE rv520_app)
  kst_add_bench(bench_program_startup
    LIBS kst_test_support Qt5::Core
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/bench_program_startup.cpp)
  target_compile_definitions(bench_program_startup PRIVATE
    KST_STARTUP_PROBE="$<TARGET_FILE:bench_startup_probe>")
  add_dependencies(bench_program_startup bench_startup_probe)

  # The firmware dialog's turnaround against the simulated boot loader on a pseudo-terminal.
  kst_add_bench(bench_firmware_turnaround
    LIBS rv520_app kst_test_support
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/bench_firmware_turnaround.cpp)

  # The pacer on the real main window, through the program test fixture.
  kst_add_bench(bench_pacer_ticks
    LIBS rv520_app kst_test_support Qt5::Test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/bench_pacer_ticks.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/QtBenchmarkMain.cpp
            ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.h
            ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.cpp)
  target_include_directories(bench_pacer_ticks PRIVATE ${CMAKE_SOURCE_DIR}/tests/app
                             ${CMAKE_CURRENT_LIST_DIR}/support)
else()
  message(STATUS "the program's benchmarks need the test fixtures (KST_BUILD_TESTS)")
endif()
