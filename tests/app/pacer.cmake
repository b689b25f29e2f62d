# The pacer's pattern maths and tick logic, without the GUI.
kst_add_test(tst_motion_pattern
  LIBS rv520_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_motion_pattern.cpp)
kst_add_test(tst_pacer_core
  LIBS rv520_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pacer_core.cpp)
