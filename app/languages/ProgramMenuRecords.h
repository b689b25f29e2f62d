#pragma once
// The main window's menu bar as the program builds it: five menus and eight entries, left
// to right and top to bottom, with their texts in both builds, icons, shortcuts and slots.

#include "mainwindow.h"

#include <QString>

#include <array>

namespace ProgramMenuRecords {

struct Menu
{
    QMenu* MainWindow::*menu;
    const char* chinese;
    const char* english;
    bool translated;   // false: the menu's texts are used as they stand
};

struct Entry
{
    int menu;                        // index into menus()
    QAction* MainWindow::*action;
    const char* chinese;
    const char* english;
    const char* icon;                // null: none
    const char* shortcut;            // null: none
    void (MainWindow::*slot)();
};

const std::array<Menu, 5>& menus();
const std::array<Entry, 8>& entries();

// A text of the build: 0 the Chinese one, any other value the English one; passed
// through the translator in the context QObject when translated.
QString text(const char* chinese, const char* english, short language, bool translated);

} // namespace ProgramMenuRecords
