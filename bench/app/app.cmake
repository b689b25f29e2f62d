# Benchmarks of the program (bench/app/), linking the program's code. They stand on the
# pseudo-terminal fixtures (POSIX) and the program suites' helpers (tests/app/support).
if(TARGET rv520_test_support AND UNIX)
  add_executable(bench_startup_probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
  target_link_libraries(bench_startup_probe PRIVATE rv520_app)
  kst_add_bench(bench_program_startup
    LIBS kst_test_support Qt5::Core
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_program_startup.cpp)
  target_compile_definitions(bench_program_startup PRIVATE
    KST_STARTUP_PROBE="$<TARGET_FILE:bench_startup_probe>")
  add_dependencies(bench_program_startup bench_startup_probe)

  # The firmware dialog's turnaround against the simulated boot loader on a pseudo-terminal.
  kst_add_bench(bench_firmware_turnaround
    LIBS rv520_app kst_test_support
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_firmware_turnaround.cpp)

  # Choosing a firmware image: the GUI thread's time until the hex view shows it.
  kst_add_bench(bench_firmware_view
    LIBS rv520_app kst_test_support
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_firmware_view.cpp ${KST_BENCH_QT_MAIN})

  # The pacer on the real main window, through the program test fixture.
  kst_add_bench(bench_pacer_ticks
    LIBS rv520_test_support rv520_app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pacer_ticks.cpp ${KST_BENCH_QT_MAIN})

  # A line that hangs up, and a close during a search, a scan or a firmware transfer.
  kst_add_bench(bench_line_loss
    LIBS rv520_test_support rv520_app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_line_loss.cpp ${KST_BENCH_QT_MAIN})

  # Ten minutes (KST_SOAK_SECONDS) of a sine pattern at 921600 baud: memory, CPU, replies.
  # Resident memory comes from Linux's /proc.
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    kst_add_bench(bench_program_soak
      LIBS rv520_test_support rv520_app
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_program_soak.cpp ${KST_BENCH_QT_MAIN})
  endif()
else()
  message(STATUS "the program's benchmarks need the test fixtures (KST_BUILD_TESTS) and POSIX")
endif()
