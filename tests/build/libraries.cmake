# The two libraries link against Qt and the system only, and export what they should.
# The check reads ELF files (readelf, nm).
if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  return()
endif()
set(KST_LINK_CLASSES CComm_port_Base CSerialPort CKestro_device_Base
    CSerial_KestroRobots_protocol_RV CSerial_KestroRobots_protocol1 CSerial_KestroRobots_protocol2
    CSerial_CAN_USB_protocol CSerial_TM07_BLE_Transmission_protocol CSerial_Modbus_protocol
    normalization_at_stroke inverse_normalization_at_stroke)
set(KST_BASE_ONLY EventProcessingWait get_y_at_x_corordinatesBothEnds get_x_at_y_corordinatesBothEnds)
foreach(candidate CChart_Kst ChartView CParaTable_Kst wave_generate c_piecewise_linear_fit)
  string(REPLACE ";" " " all_sources "${KST_BASE_SOURCES}")
  if(all_sources MATCHES "/${candidate}\\.cpp")
    list(APPEND KST_BASE_ONLY ${candidate})
  endif()
endforeach()
set(KST_DRIVER_CLASSES "")
foreach(candidate CKestro_RV CKestro_RVSpd)
  if(EXISTS ${CMAKE_SOURCE_DIR}/driver/${candidate}.cpp)
    list(APPEND KST_DRIVER_CLASSES ${candidate})
  endif()
endforeach()

add_test(NAME library_base_dependencies_and_exports
  COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:baseClass_Kestro_64_release>
          "-DEXPORTS=${KST_LINK_CLASSES};${KST_BASE_ONLY}" "-DHIDDEN=${KST_DRIVER_CLASSES}"
          -P ${CMAKE_CURRENT_LIST_DIR}/scripts/check_library.cmake)
add_test(NAME library_driver_dependencies_and_exports
  COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:KestroRV_64_release>
          "-DEXPORTS=${KST_LINK_CLASSES};${KST_DRIVER_CLASSES}" "-DHIDDEN=${KST_BASE_ONLY}"
          -P ${CMAKE_CURRENT_LIST_DIR}/scripts/check_library.cmake)
