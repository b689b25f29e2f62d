#pragma once
// Tells which of the program's icons (":/image/<name>.png") a button shows, by comparing
// the pictures: QIcon keeps no name of its own.

#include <QIcon>
#include <QString>
#include <QStringList>

class QWidget;

class IconNames
{
public:
    // The first name whose icon draws as `icon` does at 32 x 32; "?" when none does.
    static QString nameOf(const QIcon& icon, const QStringList& names);
    // The icon's picture at 32 x 32, as compared.
    static QImage picture(const QIcon& icon);

    // The command test window's four step icons.
    static QStringList testStepIcons();
    // The icon of each item of the test window's step list ("verticalLayout"), by name;
    // "none" for an item that is no button.
    static QStringList stepIconsOf(const QWidget* testWindow);
};
