kst_add_bench(bench_drive_status
  LIBS KestroRV_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_drive_status.cpp)
