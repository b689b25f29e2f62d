# The helpers every area shares: time-named new files and the running scope.
foreach(suite tst_stamped_file tst_running_scope)
  kst_add_test(${suite}
    LIBS baseClass_Kestro_64_release
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${suite}.cpp)
endforeach()
