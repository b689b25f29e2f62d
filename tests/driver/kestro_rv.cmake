# The RV drive object against the simulated drive on a pseudo-terminal.
foreach(suite kestro_rv_commands kestro_rv_decoding kestro_rv_link simulated_drive)
  kst_add_test(tst_${suite}
    LIBS KestroRV_64_release
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp ${CMAKE_CURRENT_LIST_DIR}/DriveRig.h
    TIMEOUT 120)
endforeach()
