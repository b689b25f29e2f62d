#pragma once
// The program as a user works it: the real main window of ProgramFixture with all its
// threads, worked only through what a user touches (menu bar, buttons, fields, combo
// boxes, list entries), the dialogs answered by the fixture's answerer. Each action says
// what went wrong, so a scenario's failure names the step that broke.

#include <QString>

#include "ProgramFixture.h"

class QAbstractButton;
class QComboBox;
class QTableWidget;
class QWidget;

class ProgramUser
{
public:
    explicit ProgramUser(const ProgramFixture::Options& options = {});

    // Opens the bar's menu `menu` with the mouse and clicks its entry `entry`. Empty when
    // done; else what could not be found or did not open.
    QString chooseMenu(const QString& menu, const QString& entry);
    // The texts of the menu bar's menus, in order.
    QStringList menuTitles() const;

    // A left click in the middle of the button.
    static void click(QAbstractButton* button);
    // Picks the entry `text` with the keyboard (the arrow keys from the first entry);
    // false when the combo box has no such entry.
    static bool choose(QComboBox* combo, const QString& text);
    // Replaces the text of a line edit or spin box by typing and ends with Enter.
    static void type(QWidget* field, const QString& text);
    // Clicks a cell, opens its editor with F2, types the text and ends with Enter; false
    // when the cell gives no editor.
    static bool typeIntoCell(QTableWidget* table, int row, int column, const QString& text);

    // The single-drive search as the user runs it: "连接设备" > "连接", the port `port`
    // (added to the dialog's list, as the system would list a plugged-in adapter) and the
    // rate `rate` ("自动识别" for all), "搜索". Empty when the dialog found a drive and
    // closed; else the step that failed.
    QString connect(const QString& port, const QString& rate);
    QString connect(const QString& rate = QStringLiteral("115200"));

    // The link text of an answering drive, "连接OK" as the program's language file
    // translates it ("连接成功" in the Chinese file).
    static QString linkOkText();
    // Waits until the status bar reads linkOkText() with this port text.
    bool waitForLink(const QString& portText, int timeoutMs = ProgramFixture::kWaitMs);

    ProgramFixture f;
    MainWindow* const w;
};
