# What a Windows build of the program needs beside it at run time, besides its own two DLLs:
# the Qt DLLs it imports, the Windows platform plugin and the compiler's run-time DLLs.
# `cmake --install` puts them into the program's folder, so that folder runs as it is.

# The compiler's run-time DLLs: MinGW's C++ run-time and its thread library; Microsoft's
# through InstallRequiredSystemLibraries.
set(KST_COMPILER_RUNTIME_DLLS "")
set(KST_COMPILER_RUNTIME_DIRS "")
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
      get_filename_component(path "${path}" ABSOLUTE)
      list(APPEND KST_COMPILER_RUNTIME_DLLS "${path}")
      get_filename_component(dir "${path}" DIRECTORY)
      list(APPEND KST_COMPILER_RUNTIME_DIRS "${dir}")
    else()
      message(WARNING "${dll} not found by ${CMAKE_CXX_COMPILER}: the installed program lacks it")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES KST_COMPILER_RUNTIME_DIRS)
endif()

# kst_install_windows_runtime(<destination>): the Qt DLLs of <qt targets...> and the
# platform plugin and run-time DLLs into <destination>.
function(kst_install_windows_runtime destination)
  foreach(target ${ARGN})
    install(FILES $<TARGET_FILE:${target}> DESTINATION ${destination})
  endforeach()
  install(FILES $<TARGET_FILE:Qt5::QWindowsIntegrationPlugin> DESTINATION ${destination}/platforms)
  if(MINGW)
    install(FILES ${KST_COMPILER_RUNTIME_DLLS} DESTINATION ${destination})
  else()
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${destination})
    include(InstallRequiredSystemLibraries)
  endif()
endfunction()
