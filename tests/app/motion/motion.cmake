# The pacer's pattern maths, its tick logic and the pacer object, without the GUI; the
# pacer's timer as start-up leaves it, reached through the main window's signals.
foreach(suite motion_pattern pacer_core mytimer program_pacer_timer)
  kst_add_program_test(tst_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp)
endforeach()
# The control panel and the motion patterns in the program, on the simulated drive.
foreach(suite control_panel program_patterns)
  kst_add_program_test(tst_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp)
endforeach()
