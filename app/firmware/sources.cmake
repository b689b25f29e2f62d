# The firmware download dialog, the firmware image, the boot loader's message reader and the
# hex view.
set(RV520_FEATURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BootLoaderReplyReader.h
  ${CMAKE_CURRENT_LIST_DIR}/BootLoaderReplyReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirmwareHexView.h
  ${CMAKE_CURRENT_LIST_DIR}/FirmwareHexView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirmwareImage.h
  ${CMAKE_CURRENT_LIST_DIR}/FirmwareImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/firmware_update.h
  ${CMAKE_CURRENT_LIST_DIR}/firmware_update.cpp)
