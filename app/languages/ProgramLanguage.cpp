#include "ProgramLanguage.h"

int Language_set = 0;
