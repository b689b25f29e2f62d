# Translation files, help and about.
list(GET RV520_QM_FILES 0 kst_first_qm)
get_filename_component(KST_QM_DIR ${kst_first_qm} DIRECTORY)

kst_add_test(tst_translation_files
  LIBS Qt5::Core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_translation_files.cpp)
target_compile_definitions(tst_translation_files PRIVATE
  KST_TS_DIR="${CMAKE_SOURCE_DIR}/app/translations"
  KST_QM_DIR="${KST_QM_DIR}"
  KST_FORMS_DIR="${CMAKE_SOURCE_DIR}/app/forms")
add_dependencies(tst_translation_files rv520_translations)

kst_add_program_test(tst_help_about
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_help_about.cpp)
target_compile_definitions(tst_help_about PRIVATE
  KST_QM_DIR="${KST_QM_DIR}"
  KST_PROJECT_VERSION="${PROJECT_VERSION}")
add_dependencies(tst_help_about rv520_translations)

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

# Program suites that run beside a chosen set of translation files: each gets a directory of
# its own, which the program takes as its own directory.
# kst_add_language_test(<name> SOURCE <file> QM <files...>)
function(kst_add_language_test name)
  cmake_parse_arguments(L "" "SOURCE" "QM" ${ARGN})
  kst_add_program_test(${name} SOURCES ${L_SOURCE})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/beside/${name})
  # The generator expression keeps multi-configuration generators from adding a folder per
  # configuration: the files stay beside the suite.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY $<1:${dir}>)
  set(names "")
  set(copies "")
  foreach(qm ${L_QM})
    get_filename_component(n ${qm} NAME)
    list(APPEND names ${n})
    list(APPEND copies ${dir}/${n})
    add_custom_command(OUTPUT ${dir}/${n}
      COMMAND ${CMAKE_COMMAND} -E copy ${qm} ${dir}/${n}
      DEPENDS ${qm})
  endforeach()
  add_custom_target(${name}_translations DEPENDS ${copies})
  add_dependencies(${name}_translations rv520_translations)
  add_dependencies(${name} ${name}_translations)
  string(REPLACE ";" "," names_text "${names}")
  target_compile_definitions(${name} PRIVATE KST_QM_BESIDE="${names_text}")
endfunction()

set(kst_chinese_qm ${KST_QM_DIR}/Chinese.qm)
set(kst_english_qm ${KST_QM_DIR}/English.qm)
kst_add_language_test(tst_menus
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_menus.cpp QM ${kst_chinese_qm} ${kst_english_qm})
kst_add_language_test(tst_language_both_files
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_language_files.cpp QM ${kst_chinese_qm} ${kst_english_qm})
kst_add_language_test(tst_language_english_file
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_language_files.cpp QM ${kst_english_qm})
kst_add_language_test(tst_language_no_file
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_language_files.cpp)
