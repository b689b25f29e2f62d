# Chinese.qm and English.qm, compiled from the Linguist sources by lrelease beside RV_520
# (the program loads them from its own directory). The sources are edited by hand: the
# build never runs lupdate over the code, which would rewrite them.
set(RV520_TS_FILES
  ${CMAKE_CURRENT_LIST_DIR}/Chinese.ts
  ${CMAKE_CURRENT_LIST_DIR}/English.ts)
qt5_add_translation(RV520_QM_FILES ${RV520_TS_FILES})
add_custom_target(rv520_translations ALL DEPENDS ${RV520_QM_FILES})
add_dependencies(RV_520 rv520_translations)
install(FILES ${RV520_QM_FILES} DESTINATION bin)

# For the program tests.
set(RV520_TS_FILES ${RV520_TS_FILES} PARENT_SCOPE)
set(RV520_QM_FILES ${RV520_QM_FILES} PARENT_SCOPE)
