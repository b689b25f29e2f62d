# The port abstraction, the serial port, the check for a device that is gone and the
# event-processing wait.
set(KST_AREA_USES shared)
set(KST_AREA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CComm_port_Base.h
  ${CMAKE_CURRENT_LIST_DIR}/CComm_port_Base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSerialPort.h
  ${CMAKE_CURRENT_LIST_DIR}/CSerialPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerialDeviceGone.h
  ${CMAKE_CURRENT_LIST_DIR}/SerialDeviceGone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventProcessingWait.h
  ${CMAKE_CURRENT_LIST_DIR}/EventProcessingWait.cpp)
