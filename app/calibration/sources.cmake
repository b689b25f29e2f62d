# The calibration data file and its export and import.
set(RV520_FEATURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CalibrationFile.h
  ${CMAKE_CURRENT_LIST_DIR}/CalibrationFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalibrationTransfer.h
  ${CMAKE_CURRENT_LIST_DIR}/CalibrationTransfer.cpp)
