# The command pacer (mytimer), its tick logic and clock, the motion patterns' maths and the
# motion table's layout.
set(RV520_FEATURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MotionPattern.h
  ${CMAKE_CURRENT_LIST_DIR}/MotionPattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotionTableLayout.h
  ${CMAKE_CURRENT_LIST_DIR}/MotionTableLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mytimer.h
  ${CMAKE_CURRENT_LIST_DIR}/mytimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PacerClock.h
  ${CMAKE_CURRENT_LIST_DIR}/PacerClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PacerCore.h
  ${CMAKE_CURRENT_LIST_DIR}/PacerCore.cpp)
