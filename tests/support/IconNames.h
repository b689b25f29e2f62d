#pragma once
// Tells which of the program's icons (":/image/<name>.png") a button shows, by comparing
// the pictures: QIcon keeps no name of its own.

#include <QIcon>
#include <QString>
#include <QStringList>

class QWidget;

namespace IconNames {

// The first name whose icon draws as `icon` does at 32 x 32; "?" when none does.
QString nameOf(const QIcon& icon, const QStringList& names);
// The icon's picture at 32 x 32, as compared.
QImage picture(const QIcon& icon);

// The command test window's four step icons.
QStringList testStepIcons();
// The icon of each item of the test window's step list ("verticalLayout"), by name;
// "none" for an item that is no button.
QStringList stepIconsOf(const QWidget* testWindow);

} // namespace IconNames
