kst_add_bench(bench_rv_reader
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_rv_reader.cpp)
