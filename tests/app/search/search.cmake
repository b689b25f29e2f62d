# The two search dialogs with the real main window.
foreach(suite search_dialog_forms form_connect form_connect_mult)
  kst_add_program_test(tst_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp)
  # The dialogs' form headers come from the program's code, generated there.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp PROPERTIES SKIP_AUTOUIC ON)
endforeach()
# The ID range, the per-rate settings and the wait for an open: the parts of the search
# dialogs that stand alone.
foreach(suite search_settings connect_wait)
  kst_add_program_test(tst_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp)
endforeach()
