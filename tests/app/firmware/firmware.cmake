# The firmware image, the boot loader's message reader and the firmware download dialog
# against the simulated boot loader.
kst_add_program_test(tst_firmware_image
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_firmware_image.cpp)
kst_add_program_test(tst_boot_loader_reply_reader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_boot_loader_reply_reader.cpp)
kst_add_program_test(tst_firmware_update
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_firmware_update.cpp
  TIMEOUT 240)
