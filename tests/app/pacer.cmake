# The pacer's pattern maths and tick logic, without the GUI.
kst_add_program_test(tst_motion_pattern
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_motion_pattern.cpp)
kst_add_program_test(tst_pacer_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pacer_core.cpp)
