# The firmware image and the firmware download dialog against the simulated boot loader.
kst_add_test(tst_firmware_image
  LIBS rv520_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_firmware_image.cpp)
kst_add_test(tst_firmware_update
  LIBS rv520_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_firmware_update.cpp
  TIMEOUT 240)
# The program links both libraries, which export the same link classes by design; the
# sanitizer's one-definition check would stop at their duplicate meta objects.
set_tests_properties(tst_firmware_image tst_firmware_update PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:detect_odr_violation=0;UBSAN_OPTIONS=print_stacktrace=1")
