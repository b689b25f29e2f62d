# The calibration data file format and its writer; export and import in the program.
kst_add_program_test(tst_calibration_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_calibration_file.cpp)
kst_add_program_test(tst_program_calibration
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_calibration.cpp)
