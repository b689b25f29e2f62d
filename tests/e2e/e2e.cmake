# The program end to end, as a user works with it, on the offscreen platform and once more
# under Xvfb with a real X11 window (where the close of the program's own process runs too).
# It stands on the pseudo-terminal fixtures and closes the window through X11: built where
# both exist.
if(NOT KST_HAVE_POSIX_FIXTURES OR WIN32 OR APPLE)
  return()
endif()
find_package(X11 REQUIRED)
kst_add_language_test(tst_e2e_user_tasks
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_user_tasks.cpp
  QM ${kst_chinese_qm} ${kst_english_qm})
target_sources(tst_e2e_user_tasks PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/X11WindowCloser.h ${CMAKE_CURRENT_LIST_DIR}/X11WindowCloser.cpp)
target_include_directories(tst_e2e_user_tasks PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tst_e2e_user_tasks PRIVATE X11::X11)
target_compile_definitions(tst_e2e_user_tasks PRIVATE KST_PROGRAM_PATH="$<TARGET_FILE:RV_520>")
add_dependencies(tst_e2e_user_tasks RV_520)
# The dialogs' form headers come from the program's code, generated there.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tst_e2e_user_tasks.cpp PROPERTIES SKIP_AUTOUIC ON)
set_tests_properties(tst_e2e_user_tasks PROPERTIES TIMEOUT 240)

# Under a virtual X server of its own; a missing Xvfb fails the test (the set-up installs it).
add_test(NAME tst_e2e_user_tasks_xvfb
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh $<TARGET_FILE:tst_e2e_user_tasks>)
set_tests_properties(tst_e2e_user_tasks_xvfb PROPERTIES TIMEOUT 300 ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=0:detect_odr_violation=1;UBSAN_OPTIONS=print_stacktrace=1")
