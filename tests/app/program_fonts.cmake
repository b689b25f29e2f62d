# The program's fonts where the named families are missing: the texts fit their boxes.
kst_add_language_test(tst_program_fonts
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/tst_program_fonts.cpp QM ${kst_chinese_qm} ${kst_english_qm})
