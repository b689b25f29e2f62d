kst_add_test(tst_modbus_codec
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_modbus_codec.cpp)
kst_add_test(tst_modbus_libmodbus
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_modbus_libmodbus.cpp)
