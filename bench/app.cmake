# The firmware dialog's turnaround against the simulated boot loader on a pseudo-terminal.
set(KST_SUPPORT_DIR ${CMAKE_SOURCE_DIR}/tests/support)
kst_add_bench(bench_firmware_turnaround
  LIBS rv520_app Qt5::Test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/bench_firmware_turnaround.cpp
          ${KST_SUPPORT_DIR}/PtyPair.cpp ${KST_SUPPORT_DIR}/SimulatedBootLoader.cpp
          ${KST_SUPPORT_DIR}/MessageBoxAnswerer.cpp ${KST_SUPPORT_DIR}/MessageBoxAnswerer.h)
target_include_directories(bench_firmware_turnaround PRIVATE ${KST_SUPPORT_DIR})
