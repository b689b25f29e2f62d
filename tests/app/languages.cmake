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

kst_add_test(tst_help_about
  LIBS rv520_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_help_about.cpp)
target_compile_definitions(tst_help_about PRIVATE
  KST_QM_DIR="${KST_QM_DIR}"
  KST_PROJECT_VERSION="${PROJECT_VERSION}")
add_dependencies(tst_help_about rv520_translations)
