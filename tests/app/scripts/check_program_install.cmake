# Installs the build into a fresh prefix and checks that Chinese.qm and English.qm lie
# beside the program, in the build tree and in the install, identical to what lrelease
# made, and that the installed program starts (it finds its libraries) and keeps running.
# -DBUILD_DIR=<build tree> -DCONFIG=<configuration built> -DPREFIX=<scratch prefix>
# -DQM_DIR=<where lrelease wrote them>
# -DPROGRAM_DIR=<directory of RV_520 in the build tree> -DPROGRAM_NAME=<its file name>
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

# The program runs until it is closed: still running after the time limit is success.
execute_process(COMMAND "${program}" TIMEOUT 4
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc MATCHES "timeout")
  message(FATAL_ERROR "the installed ${PROGRAM_NAME} ended early (${rc}):\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
