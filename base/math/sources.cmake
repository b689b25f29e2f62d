# Motion and calibration math: wave generator, line helpers, stroke normalisation and
# the piecewise linear fit.
set(KST_AREA_USES shared)
set(KST_AREA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/wave_generate.h
  ${CMAKE_CURRENT_LIST_DIR}/wave_generate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineHelpers.h
  ${CMAKE_CURRENT_LIST_DIR}/LineHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StrokeNormalization.h
  ${CMAKE_CURRENT_LIST_DIR}/StrokeNormalization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/c_piecewise_linear_fit.h
  ${CMAKE_CURRENT_LIST_DIR}/c_piecewise_linear_fit.cpp)
