# Chinese.qm and English.qm, compiled from the Linguist sources by lrelease beside RV_520
# (the program loads them from its own directory). The sources are edited by hand: the
# build never runs lupdate over the code, which would rewrite them.
set(RV520_TS_FILES
  ${CMAKE_CURRENT_LIST_DIR}/Chinese.ts
  ${CMAKE_CURRENT_LIST_DIR}/English.ts)
qt5_add_translation(RV520_QM_FILES ${RV520_TS_FILES})
add_custom_target(rv520_translations ALL DEPENDS ${RV520_QM_FILES})
add_dependencies(RV_520 rv520_translations)
get_property(rv520_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(rv520_multi_config)
  # Multi-configuration generators (Visual Studio) put RV_520 in a folder per configuration.
  add_custom_target(rv520_translations_beside_program ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${RV520_QM_FILES} $<TARGET_FILE_DIR:RV_520>
    DEPENDS ${RV520_QM_FILES})
  add_dependencies(rv520_translations_beside_program rv520_translations RV_520)
endif()
install(FILES ${RV520_QM_FILES} DESTINATION bin)

# For the program tests.
set(RV520_TS_FILES ${RV520_TS_FILES} PARENT_SCOPE)
set(RV520_QM_FILES ${RV520_QM_FILES} PARENT_SCOPE)
