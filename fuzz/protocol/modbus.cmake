# The Modbus RTU reply reader.
kst_add_fuzzer(fuzz_modbus_reader
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_modbus_reader.cpp ${CMAKE_SOURCE_DIR}/fuzz/support/FuzzInput.h)
