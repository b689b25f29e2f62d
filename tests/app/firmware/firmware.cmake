# The firmware image and the firmware download dialog against the simulated boot loader.
kst_add_program_test(tst_firmware_image
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_firmware_image.cpp)
kst_add_program_test(tst_firmware_update
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_firmware_update.cpp
  TIMEOUT 240)
