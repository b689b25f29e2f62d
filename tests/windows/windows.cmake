# Windows only: the helper that closes a program's main window as the user does and times
# its end (the install check uses it on the installed RV_520). It is linked statically, so
# that it needs no DLL search path, which the program it starts would inherit.
if(NOT WIN32)
  return()
endif()
add_executable(close_program ${CMAKE_CURRENT_LIST_DIR}/close_program.cpp)
if(MINGW)
  target_link_options(close_program PRIVATE -static)
endif()
