# The word-register drive object against the simulated word-register drive on a pty.
foreach(suite kestro_rvspd_requests kestro_rvspd_link kestro_rvspd_decoding)
  kst_add_test(tst_${suite}
    LIBS KestroRV_64_release
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp ${CMAKE_CURRENT_LIST_DIR}/SpdRig.h
            ${CMAKE_CURRENT_LIST_DIR}/DriveRig.h ${CMAKE_CURRENT_LIST_DIR}/DriveCalls.h
            ${CMAKE_CURRENT_LIST_DIR}/DriveLinkChecks.h
    TIMEOUT 120)
endforeach()
