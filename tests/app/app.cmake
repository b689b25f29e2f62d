# Suites of the program's start-up, threads, form, resizing, chart and table set-up and
# shutdown, and of its small helpers.
kst_add_program_test(tst_program_startup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_startup.cpp)
kst_add_program_test(tst_program_form
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_form.cpp)
kst_add_program_test(tst_program_resize
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_resize.cpp)
kst_add_program_test(tst_proportional_resizer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_proportional_resizer.cpp)
kst_add_program_test(tst_signature_connection
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_signature_connection.cpp)
kst_add_program_test(tst_program_shutdown
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_shutdown.cpp)
kst_add_program_test(tst_program_chart_table
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_chart_table.cpp)
kst_add_program_test(tst_program_pacer_timer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_pacer_timer.cpp)
