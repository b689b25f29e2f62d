#include "ConnectBySearch.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "ProgramFixture.h"
#include "form_connect.h"
#include "mainwindow.h"

bool connectBySearch(ProgramFixture& f, int baudRate)
{
    MainWindow* w = f.window;
    w->connectAction->trigger();
    form_connect* dialog = w->searchDialog;
    if (!dialog || !ProgramFixture::waitUntil([dialog] { return dialog->isVisible(); }))
        return false;
    // The pty is no serial port the system lists: it is entered as the chosen port.
    const QString port = f.pty.slavePath();
    if (dialog->portCombo->findText(port) < 0)
        dialog->portCombo->addItem(port);
    dialog->portCombo->setCurrentIndex(dialog->portCombo->findText(port));
    const int rate = dialog->baudCombo->findText(QString::number(baudRate));
    if (rate < 0)
        return false;
    dialog->baudCombo->setCurrentIndex(rate);
    // The search runs inside the click and closes the dialog when it found the drive.
    auto* search = dialog->findChild<QPushButton*>(QStringLiteral("Button_search"));
    if (!search)
        return false;
    search->click();
    return !dialog->isVisible() && f.waitUntilOperable();
}
