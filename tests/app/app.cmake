# Suites of the program's start-up, threads, form, resizing, chart and table set-up and
# shutdown, and of its small helpers.
kst_add_program_test(tst_program_startup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_startup.cpp)
kst_add_program_test(tst_program_form
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program_form.cpp)
