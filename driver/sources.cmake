# Sources of the drive classes (the driver library also compiles every base source).
set(KST_DRIVER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/kestrorv_global.h
  ${CMAKE_CURRENT_LIST_DIR}/KestroRV_RegisterMap.h
  ${CMAKE_CURRENT_LIST_DIR}/CKestro_RV.h
  ${CMAKE_CURRENT_LIST_DIR}/CKestro_RV.cpp
)
