# Installs the build into a fresh prefix and checks that Chinese.qm and English.qm lie
# beside the program, in the build tree and in the install, identical to what lrelease
# made, and that the installed program starts (it finds its libraries) and keeps running.
# -DBUILD_DIR=<build tree> -DCONFIG=<configuration built> -DPREFIX=<scratch prefix>
# -DQM_DIR=<where lrelease wrote them>
# -DPROGRAM_DIR=<directory of RV_520 in the build tree> -DPROGRAM_NAME=<its file name>
# On Windows: -DCLOSER=<close_program> [-DCLOSER_RUNNER=<command before it, words split by |>]:
# the installed program must then show its window, and end cleanly (exit code 0) within
# CLOSE_LIMIT_MS (5000) of that window's close.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(program "${PREFIX}/bin/${PROGRAM_NAME}")
if(NOT EXISTS "${program}")
  message(FATAL_ERROR "${PROGRAM_NAME} is not installed in ${PREFIX}/bin")
endif()
foreach(dir "${PREFIX}/bin" "${PROGRAM_DIR}")
  foreach(name Chinese.qm English.qm)
    if(NOT EXISTS "${dir}/${name}")
      message(FATAL_ERROR "${name} missing in ${dir}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${QM_DIR}/${name}" "${dir}/${name}"
      RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "${dir}/${name} differs from ${QM_DIR}/${name}")
    endif()
  endforeach()
endforeach()

if(CLOSER)
  # Its folder must hold all it needs: the Qt DLLs, the platform plugin, the run-time DLLs.
  foreach(name platforms/qwindows.dll Qt5Core.dll baseClass_Kestro_64_release.dll KestroRV_64_release.dll)
    if(NOT EXISTS "${PREFIX}/bin/${name}")
      message(FATAL_ERROR "${name} missing beside the installed ${PROGRAM_NAME}")
    endif()
  endforeach()
  if(NOT CLOSE_LIMIT_MS)
    set(CLOSE_LIMIT_MS 5000)
  endif()
  string(REPLACE "|" ";" runner "${CLOSER_RUNNER}")
  unset(ENV{QT_QPA_PLATFORM}) # a real window, on Windows' own platform
  set(report "${PREFIX}/close-report.txt")
  execute_process(COMMAND ${runner} "${CLOSER}" "${program}" "${report}" 60 TIMEOUT 150
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT EXISTS "${report}")
    message(FATAL_ERROR "close_program wrote no report (${rc}):\n${out}")
  endif()
  file(READ "${report}" result)
  string(STRIP "${result}" result)
  if(NOT result MATCHES "^([0-9]+) ([0-9]+) ended$")
    message(FATAL_ERROR "the installed ${PROGRAM_NAME} did not close as it should: ${result}\n${out}")
  endif()
  set(ms ${CMAKE_MATCH_1})
  set(code ${CMAKE_MATCH_2})
  message(STATUS "the installed ${PROGRAM_NAME} ended ${ms} ms after its window's close, exit code ${code}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the installed ${PROGRAM_NAME} ended with exit code ${code}")
  endif()
  if(ms GREATER CLOSE_LIMIT_MS)
    message(FATAL_ERROR "the installed ${PROGRAM_NAME} took ${ms} ms to end after its window's close (limit ${CLOSE_LIMIT_MS} ms)")
  endif()
else()
  # The program runs until it is closed: still running after the time limit is success.
  execute_process(COMMAND "${program}" TIMEOUT 4
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc MATCHES "timeout")
    message(FATAL_ERROR "the installed ${PROGRAM_NAME} ended early (${rc}):\n${out}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
