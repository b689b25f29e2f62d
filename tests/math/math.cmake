kst_add_test(tst_wave_generate
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wave_generate.cpp)
kst_add_test(tst_piecewise_linear_fit
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_piecewise_linear_fit.cpp)
kst_add_test(tst_stroke_normalization
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_stroke_normalization.cpp)
