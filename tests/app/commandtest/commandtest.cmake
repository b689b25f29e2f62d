# The command test window against the real main window and the simulated drive.
# A run of the window takes about six seconds, and the paced table holds many.
kst_add_program_test(tst_testfun TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_testfun.cpp)
