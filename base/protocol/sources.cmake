# The frame codecs and the device base class, on the serial port.
set(KST_AREA_USES shared port)
set(KST_AREA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CKestro_device_Base.h
  ${CMAKE_CURRENT_LIST_DIR}/CKestro_device_Base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_KestroRobots_protocol_RV.h
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_KestroRobots_protocol_RV.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_KestroRobots_protocol1.h
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_KestroRobots_protocol1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_KestroRobots_protocol2.h
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_KestroRobots_protocol2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_CAN_USB_protocol.h
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_CAN_USB_protocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_TM07_BLE_Transmission_protocol.h
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_TM07_BLE_Transmission_protocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_Modbus_protocol.h
  ${CMAKE_CURRENT_LIST_DIR}/CSerial_Modbus_protocol.cpp)
