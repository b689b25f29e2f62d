# The pacer's pattern maths, its tick logic and the pacer object, without the GUI.
kst_add_program_test(tst_motion_pattern
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_motion_pattern.cpp)
kst_add_program_test(tst_pacer_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pacer_core.cpp)
kst_add_program_test(tst_mytimer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mytimer.cpp)
# The pacer's timer as start-up leaves it, reached through the main window's signals.
kst_add_program_test(tst_program_pacer_timer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_pacer_timer.cpp)
# The control panel and the motion patterns in the program, on the simulated drive.
kst_add_program_test(tst_control_panel
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_control_panel.cpp)
kst_add_program_test(tst_program_patterns
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_patterns.cpp)
