# The main window and what it is built from: proportional resizing, the checked
# signature connections, the input blocker of the close, the interface font's stand-ins, and
# the chart's and the parameter table's set-up records.
set(RV520_FEATURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AutoResizeOriginalData.h
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow.h
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramChartRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramChartRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFonts.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramParaTableRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramParaTableRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProportionalResizer.h
  ${CMAKE_CURRENT_LIST_DIR}/ProportionalResizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SignatureConnection.h
  ${CMAKE_CURRENT_LIST_DIR}/SignatureConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserInputBlocker.h
  ${CMAKE_CURRENT_LIST_DIR}/UserInputBlocker.cpp)
