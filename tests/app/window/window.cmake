# Suites of the program's start-up, threads, form, resizing, chart and table set-up,
# pacer timer and shutdown, and of its small helpers.
foreach(suite tst_program_startup tst_program_form tst_program_resize tst_program_chart_table
              tst_program_shutdown tst_program_pacer_timer tst_proportional_resizer
              tst_signature_connection)
  kst_add_program_test(${suite} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${suite}.cpp)
endforeach()
# The shutdown suite closes the window in the middle of a search, a scan or a transfer.
target_sources(tst_program_shutdown PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CloseDuringWork.h ${CMAKE_CURRENT_LIST_DIR}/CloseDuringWork.cpp)
