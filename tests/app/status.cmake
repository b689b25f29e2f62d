# Status texts, device-list entries, the ID range, the per-rate settings and the wait for
# an open: the parts of the status loop and the search dialogs that stand alone.
foreach(suite status_texts device_list_entries search_settings connect_wait)
  kst_add_test(tst_${suite}
    LIBS rv520_app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp)
endforeach()
