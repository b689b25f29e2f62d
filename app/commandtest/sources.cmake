# The command test window.
set(RV520_FEATURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/testfun.h
  ${CMAKE_CURRENT_LIST_DIR}/testfun.cpp)
