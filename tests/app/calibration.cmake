# The calibration data file format and its writer.
kst_add_test(tst_calibration_file
  LIBS rv520_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_calibration_file.cpp)
kst_add_test(tst_calibration_transfer
  LIBS rv520_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_calibration_transfer.cpp)
