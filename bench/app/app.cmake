# Benchmarks of the program (bench/app/), linking the program's code. They stand on the
# pseudo-terminal fixtures (POSIX).
if(TARGET kst_test_support AND UNIX)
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

  # Choosing a firmware image: the GUI thread's time until the hex view shows it.
  kst_add_bench(bench_firmware_view
    LIBS rv520_app kst_test_support
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/bench_firmware_view.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/QtBenchmarkMain.cpp)

  # The pacer on the real main window, through the program test fixture.
  kst_add_bench(bench_pacer_ticks
    LIBS rv520_app kst_test_support Qt5::Test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/bench_pacer_ticks.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/QtBenchmarkMain.cpp
            ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.h
            ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.cpp)
  target_include_directories(bench_pacer_ticks PRIVATE ${CMAKE_SOURCE_DIR}/tests/app
                             ${CMAKE_CURRENT_LIST_DIR}/support)

  # A line that hangs up, and a close during a search, a scan or a firmware transfer.
  kst_add_bench(bench_line_loss
    LIBS rv520_app kst_test_support Qt5::Test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/bench_line_loss.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/QtBenchmarkMain.cpp
            ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.h
            ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.cpp
            ${CMAKE_SOURCE_DIR}/tests/app/CloseDuringWork.h
            ${CMAKE_SOURCE_DIR}/tests/app/CloseDuringWork.cpp)
  target_include_directories(bench_line_loss PRIVATE ${CMAKE_SOURCE_DIR}/tests/app)

  # Connecting through the search dialog and starting a sine pattern, for the two below.
  set(kst_program_session_sources
    ${CMAKE_CURRENT_LIST_DIR}/support/StartSinePattern.h
    ${CMAKE_CURRENT_LIST_DIR}/support/StartSinePattern.cpp
    ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.h
    ${CMAKE_SOURCE_DIR}/tests/app/ProgramFixture.cpp
    ${CMAKE_SOURCE_DIR}/tests/app/ProgramUser.h
    ${CMAKE_SOURCE_DIR}/tests/app/ProgramUser.cpp)
  set(kst_program_session_includes ${CMAKE_SOURCE_DIR}/tests/app ${CMAKE_CURRENT_LIST_DIR}/support)

  # The README's screenshots (scripts/screenshots.sh): no benchmark, a tool on the same
  # fixtures. The translation files go beside it, where the program looks for them.
  add_executable(main_window_screenshots ${CMAKE_CURRENT_LIST_DIR}/app/main_window_screenshots.cpp
                 ${kst_program_session_sources})
  target_link_libraries(main_window_screenshots PRIVATE rv520_app kst_test_support Qt5::Test)
  target_include_directories(main_window_screenshots PRIVATE ${kst_program_session_includes})
  add_dependencies(main_window_screenshots rv520_translations)
  add_custom_command(TARGET main_window_screenshots POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${RV520_QM_FILES}
            $<TARGET_FILE_DIR:main_window_screenshots>)

  # Ten minutes (KST_SOAK_SECONDS) of a sine pattern at 921600 baud: memory, CPU, replies.
  # Resident memory comes from Linux's /proc.
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    kst_add_bench(bench_program_soak
      LIBS rv520_app kst_test_support Qt5::Test
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/bench_program_soak.cpp
              ${CMAKE_CURRENT_LIST_DIR}/support/QtBenchmarkMain.cpp
              ${kst_program_session_sources})
    target_include_directories(bench_program_soak PRIVATE ${kst_program_session_includes})
  endif()
else()
  message(STATUS "the program's benchmarks need the test fixtures (KST_BUILD_TESTS) and POSIX")
endif()
