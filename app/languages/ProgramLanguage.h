#pragma once
// The program's one language value: 0 Chinese, 1 English (the LANGUAGE_SET values).
// Written only by the language switch; read by set_String and the windows being built.

extern int Language_set;
