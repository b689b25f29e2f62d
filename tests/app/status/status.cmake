# The status loop and the device list with the real main window.
kst_add_program_test(tst_status_loop
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_status_loop.cpp)
# Status texts and device-list entries: the parts of the status loop that stand alone.
foreach(suite status_texts device_list_entries)
  kst_add_program_test(tst_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp)
endforeach()
