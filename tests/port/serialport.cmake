kst_add_test(tst_serialport
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_serialport.cpp)
kst_add_test(tst_event_wait
  LIBS baseClass_Kestro_64_release
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_event_wait.cpp)
