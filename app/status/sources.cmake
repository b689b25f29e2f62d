# The status loop's texts and the device list's entries.
set(RV520_FEATURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DeviceListEntries.h
  ${CMAKE_CURRENT_LIST_DIR}/DeviceListEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusTexts.h
  ${CMAKE_CURRENT_LIST_DIR}/StatusTexts.cpp)
