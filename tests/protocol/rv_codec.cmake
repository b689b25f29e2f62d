kst_add_test(tst_rv_codec
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rv_codec.cpp)
