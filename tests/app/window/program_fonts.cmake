# The program's fonts where Windows' fonts are missing: the texts fit their boxes and "℃" is drawn.
kst_add_language_test(tst_program_fonts
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_program_fonts.cpp QM ${kst_chinese_qm} ${kst_english_qm})
