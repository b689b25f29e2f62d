# Cross build for Windows x64 with Debian's MinGW-w64 compiler (posix threads, which a Qt
# built with that compiler needs):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=/path/to/qt-for-windows
# Packages, libraries and headers come only from that Qt and the MinGW-w64 sysroot; programs
# (moc, uic, rcc, lrelease) from the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KST_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KST_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KST_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KST_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KST_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config too looks only at what was built for Windows.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${KST_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# A Qt for Windows has no Linguist tools that run here: the build machine's lrelease serves.
if(NOT Qt5LinguistTools_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools)
  set(Qt5LinguistTools_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools CACHE PATH
      "Qt Linguist tools of the build machine")
endif()
