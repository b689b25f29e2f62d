#pragma once
// Tells which of the program's icons (":/image/<name>.png") a button shows, by comparing
// the pictures: QIcon keeps no name of its own.

#include <QIcon>
#include <QString>
#include <QStringList>

class IconNames
{
public:
    // The first name whose icon draws as `icon` does at 32 x 32; "?" when none does.
    static QString nameOf(const QIcon& icon, const QStringList& names);
    // The icon's picture at 32 x 32, as compared.
    static QImage picture(const QIcon& icon);
};
