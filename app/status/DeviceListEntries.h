#pragma once
// The entries of the main window's device list: one disabled item "ID-<id>" per drive
// found, the entry in use large, bold and orange, the others small and white.

#include <QString>

class QStandardItem;
class QStandardItemModel;

class DeviceListEntries
{
public:
    static constexpr int kNormalPointSize = 12;
    static constexpr int kInUsePointSize = 12;
    static constexpr int kOtherPointSize = 8;
    static constexpr int kNormalWeight = 50;
    static constexpr int kInUseWeight = 100;

    // A new entry for a drive ID, as it is added.
    static QStandardItem* newEntry(int id);
    static QString entryText(int id);
    // The drive ID an entry's text names (the text from its fourth character on).
    static int idOfText(const QString& text);

    // Gives row `inUse` the look of the entry in use and every other row the other look;
    // a row that does not exist leaves every row looking like the others.
    static void highlight(QStandardItemModel* model, int inUse);

    // Row of the entry for this ID; -1 when the list has none.
    static int rowOfId(const QStandardItemModel* model, int id);
};
