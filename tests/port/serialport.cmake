kst_add_test(tst_serialport
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_serialport.cpp)
# The window system's own input queue (QWindowSystemInterface) lets the wait test
# deliver user input the way a platform does.
kst_add_test(tst_event_wait
  LIBS baseClass_Kestro_64_release Qt5::GuiPrivate
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_event_wait.cpp)
# Qt's own dispatcher, as on platforms without glib (Windows has one of its own, which the
# suite meets under Wine or on Windows).
if(UNIX)
  add_test(NAME tst_event_wait_unix_dispatcher COMMAND tst_event_wait)
  set_tests_properties(tst_event_wait_unix_dispatcher PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "QT_NO_GLIB=1;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1")
endif()
