# The firmware download dialog's reader of the boot loader's messages, compiled in alone.
kst_add_fuzzer(fuzz_boot_loader_reply_reader
  LIBS Qt5::Core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_boot_loader_reply_reader.cpp ${CMAKE_SOURCE_DIR}/fuzz/support/FuzzInput.h
          ${CMAKE_SOURCE_DIR}/app/firmware/BootLoaderReplyReader.h ${CMAKE_SOURCE_DIR}/app/firmware/BootLoaderReplyReader.cpp)
target_include_directories(fuzz_boot_loader_reply_reader PRIVATE ${CMAKE_SOURCE_DIR}/app/firmware)
