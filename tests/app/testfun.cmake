# The command test window against the real main window and the simulated drive.
kst_add_program_test(tst_testfun
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_testfun.cpp)
