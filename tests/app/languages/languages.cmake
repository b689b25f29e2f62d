# Translation files, help and about.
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

kst_add_language_test(tst_menus
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_menus.cpp QM ${kst_chinese_qm} ${kst_english_qm})
kst_add_language_test(tst_language_both_files
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_language_files.cpp QM ${kst_chinese_qm} ${kst_english_qm})
kst_add_language_test(tst_language_english_file
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_language_files.cpp QM ${kst_english_qm})
kst_add_language_test(tst_language_no_file
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_language_files.cpp)
