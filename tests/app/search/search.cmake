# The status loop, the device list and the two search dialogs with the real main window.
foreach(suite status_loop search_dialog_forms form_connect form_connect_mult)
  kst_add_program_test(tst_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp)
  # The dialogs' form headers come from the program's code, generated there.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp PROPERTIES SKIP_AUTOUIC ON)
endforeach()
