# Live chart, its view, its record files, the series and axis records and the chart's
# button icons.
set(KST_AREA_USES shared)
set(KST_AREA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Series_Config.h
  ${CMAKE_CURRENT_LIST_DIR}/YAxis_Config.h
  ${CMAKE_CURRENT_LIST_DIR}/ChartView.h
  ${CMAKE_CURRENT_LIST_DIR}/ChartView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CChart_Kst.h
  ${CMAKE_CURRENT_LIST_DIR}/CChart_Kst.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartRecorder.h
  ${CMAKE_CURRENT_LIST_DIR}/ChartRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chart.qrc)
