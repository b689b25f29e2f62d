# Chinese.qm and English.qm beside RV_520 in the build tree and after cmake --install, and
# the installed program starting. On Windows the installed program's window is then closed
# as the user does, and the program must end promptly and cleanly; a cross build does that
# under Wine, in a virtual X server of its own (where Wine is missing, the check is left out).
set(kst_install_check_args "")
if(WIN32)
  list(APPEND kst_install_check_args -DCLOSER=$<TARGET_FILE:close_program>)
  if(CMAKE_CROSSCOMPILING)
    # The program's own Wine prefix: it runs on a display, the suites on none.
    string(REPLACE ";" "|" kst_closer_runner
      "bash;${CMAKE_SOURCE_DIR}/tests/e2e/run_under_xvfb.sh;bash;${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh;--prefix;${CMAKE_BINARY_DIR}/wine-prefix-desktop;--desktop")
    list(APPEND kst_install_check_args "-DCLOSER_RUNNER=${kst_closer_runner}")
  endif()
endif()
if(NOT CMAKE_CROSSCOMPILING OR KST_WINE_RUNNER)
  add_test(NAME program_install
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCONFIG=$<CONFIG>
            -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/program-install-check -DQM_DIR=${KST_QM_DIR}
            -DPROGRAM_DIR=$<TARGET_FILE_DIR:RV_520> -DPROGRAM_NAME=$<TARGET_FILE_NAME:RV_520>
            ${kst_install_check_args}
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/check_program_install.cmake)
  set_tests_properties(program_install PROPERTIES TIMEOUT 180 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:detect_odr_violation=1;UBSAN_OPTIONS=print_stacktrace=1")
endif()
