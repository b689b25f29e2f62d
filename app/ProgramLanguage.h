#pragma once
// The process-wide interface language: 0 Chinese, 1 English (the values of LANGUAGE_SET).
// Only the language switch writes it; windows read it when they are built.

extern int Language_set;
