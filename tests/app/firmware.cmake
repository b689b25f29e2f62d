# The firmware image and the firmware download dialog against the simulated boot loader.
kst_add_test(tst_firmware_image
  LIBS rv520_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_firmware_image.cpp)
kst_add_test(tst_firmware_update
  LIBS rv520_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_firmware_update.cpp
  TIMEOUT 240)
