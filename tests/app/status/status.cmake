# Status texts, device-list entries, the ID range, the per-rate settings and the wait for
# an open: the parts of the status loop and the search dialogs that stand alone.
foreach(suite status_texts device_list_entries search_settings connect_wait)
  kst_add_program_test(tst_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp)
endforeach()
