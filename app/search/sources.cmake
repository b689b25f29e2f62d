# The single-drive and the ID-range search dialogs, the wait for a queued open, the ID range,
# the per-rate settings and the serial port names.
set(RV520_FEATURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ConnectWait.h
  ${CMAKE_CURRENT_LIST_DIR}/ConnectWait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_connect.h
  ${CMAKE_CURRENT_LIST_DIR}/form_connect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_connect_mult.h
  ${CMAKE_CURRENT_LIST_DIR}/form_connect_mult.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IdRange.h
  ${CMAKE_CURRENT_LIST_DIR}/IdRange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchRates.h
  ${CMAKE_CURRENT_LIST_DIR}/SearchRates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerialPortNames.h
  ${CMAKE_CURRENT_LIST_DIR}/SerialPortNames.cpp)
