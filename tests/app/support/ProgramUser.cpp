/*
 * Works the main window with synthetic mouse and key events and hands each outcome back as a value
 * instead of asserting, so the calling test decides what fails. In the methods that return a
 * step's result as QString, empty means done and anything else is a sentence naming the broken
 * step. connect() chains chooseMenu, choose and click and then watches the dialog close;
 * waitForLink is a separate wait for the status bar. Effects that arrive through the event loop
 * are polled with ProgramFixture::waitUntil.
 */
#include "ProgramUser.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "form_connect.h"
#include "mainwindow.h"

namespace {
// The match is exact, so a mnemonic ampersand in an action's text has to be in `text` too. The
// first of several equal texts wins.
QAction* actionByText(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* a : actions) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}
}

// Members are built in declaration order, f before w, so f.window is ready when w copies it.
ProgramUser::ProgramUser(const ProgramFixture::Options& options)
    : f(options)
    , w(f.window)
{
}

QStringList ProgramUser::menuTitles() const
{
    QStringList titles;
    for (QAction* a : w->menuBar()->actions())
        titles << a->text();
    return titles;
}

QString ProgramUser::chooseMenu(const QString& menu, const QString& entry)
{
    QMenuBar* bar = w->menuBar();
    QAction* menuAction = actionByText(bar->actions(), menu);
    if (!menuAction || !menuAction->menu())
        return QStringLiteral("no menu \"%1\" in the bar (%2)").arg(menu, menuTitles().join(QLatin1Char('|')));
    // A language switch replaces the menus (the old ones go later): hold them weakly.
    QPointer<QMenu> popup = menuAction->menu();
    // Looked up before the first click, so an unknown entry returns with the menu still closed.
    QAction* entryAction = actionByText(popup->actions(), entry);
    if (!entryAction)
        return QStringLiteral("no entry \"%1\" in the menu \"%2\"").arg(entry, menu);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menuAction).center());
    if (!ProgramFixture::waitUntil([popup] { return popup && popup->isVisible(); }))
        return QStringLiteral("the menu \"%1\" did not open on a click").arg(menu);
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(entryAction).center());
    // A menu deleted by its own entry counts as closed; the null test also keeps isVisible() from
    // being called on it.
    if (!ProgramFixture::waitUntil([popup] { return !popup || !popup->isVisible(); }))
        return QStringLiteral("the menu \"%1\" stayed open after a click on \"%2\"").arg(menu, entry);
    return QString();
}

void ProgramUser::click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

bool ProgramUser::choose(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    // Home goes to entry 0, so entry 2 takes two Downs. The loop makes at most `index` presses,
    // and the final comparison reports a list that did not follow the keys.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index && combo->currentIndex() != index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    return combo->currentIndex() == index;
}

void ProgramUser::type(QWidget* field, const QString& text)
{
    QWidget* target = field;
    // A spin box edits its text in a child line edit, so the keys go there; other fields get them
    // directly.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
        if (auto* edit = spin->findChild<QLineEdit*>())
            target = edit;
    }
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, text);
    QTest::keyClick(target, Qt::Key_Return);
}

bool ProgramUser::typeIntoCell(QTableWidget* table, int row, int column, const QString& text)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item)
        return false;
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(item).center());
    QTest::keyClick(table, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    ProgramFixture::waitUntil([&] {
        for (QLineEdit* e : table->viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                editor = e;
        }
        return editor != nullptr;
    }, 2000);
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The item is fetched anew on each poll because an edit handler may replace it. A cell that
    // reformats the typed text gives false.
    return ProgramFixture::waitUntil([table, row, column, text] {
        return table->item(row, column) && table->item(row, column)->text() == text;
    }, 2000);
}

QString ProgramUser::connect(const QString& port, const QString& rate)
{
    const QString menuFailure = chooseMenu(QStringLiteral("连接设备"), QStringLiteral("连接"));
    if (!menuFailure.isEmpty())
        return menuFailure;
    if (!ProgramFixture::waitUntil([this] { return w->searchDialog && w->searchDialog->isVisible(); }))
        return QStringLiteral("\"连接\" opened no search dialog");
    form_connect* dialog = w->searchDialog;
    // Added only when missing, so connecting twice does not list the port twice.
    if (dialog->portCombo->findText(port) < 0)
        dialog->portCombo->addItem(port);
    if (!choose(dialog->portCombo, port))
        return QStringLiteral("the port %1 could not be picked").arg(port);
    if (!choose(dialog->baudCombo, rate))
        return QStringLiteral("the rate \"%1\" is not offered").arg(rate);
    auto* search = dialog->findChild<QPushButton*>(QStringLiteral("Button_search"));
    if (!search)
        return QStringLiteral("the dialog has no search button");
    click(search);
    // The search runs inside the click; the dialog closes when it found a drive.
    if (!ProgramFixture::waitUntil([dialog] { return !dialog->isVisible(); }))
        return QStringLiteral("the search found no drive on %1 at \"%2\" (the dialog stayed open: %3)")
            .arg(port, rate, w->statusInfo->text());
    return QString();
}

QString ProgramUser::linkOkText()
{
    return QCoreApplication::translate("MainWindow", "连接OK");
}

QString ProgramUser::connect(const QString& rate)
{
    return connect(f.pty.slavePath(), rate);
}

// Both labels have to match in the same poll. The expected link text is translated on each poll,
// so it follows the language in use.
bool ProgramUser::waitForLink(const QString& portText, int timeoutMs)
{
    return ProgramFixture::waitUntil([this, portText] {
        return w->statusLink->text() == linkOkText() && w->statusPort->text() == portText;
    }, timeoutMs);
}
