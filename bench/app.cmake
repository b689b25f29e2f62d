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
else()
  message(STATUS "bench_program_startup needs the test fixtures (KST_BUILD_TESTS)")
endif()
