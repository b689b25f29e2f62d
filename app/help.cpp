#include "help.h"

Help::Help(QWidget* parent)
    : QDialog(parent)
{
}

// ---- help text: comes with the menus ----
void Help::set_language(LANGUAGE_SET)
{
}
