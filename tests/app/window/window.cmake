# Suites of the program's start-up, threads, form, resizing, chart and table set-up and
# shutdown, and of the window's small helpers.
foreach(suite tst_program_startup tst_program_form tst_program_resize tst_program_chart_table
              tst_program_shutdown tst_proportional_resizer tst_signature_connection)
  kst_add_program_test(${suite} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${suite}.cpp)
endforeach()
