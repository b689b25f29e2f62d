#pragma once
// The entries of the main window's device list: one disabled item "ID-<id>" per drive
// found, the entry in use large, bold and orange, the others small and white.

#include <QString>

class QStandardItem;
class QStandardItemModel;

namespace DeviceListEntries {

constexpr int kNormalPointSize = 12;
constexpr int kInUsePointSize = 12;
constexpr int kOtherPointSize = 8;
constexpr int kNormalWeight = 50;
constexpr int kInUseWeight = 100;

// A new entry for a drive ID, as it is added.
QStandardItem* newEntry(int id);
QString entryText(int id);
// The drive ID an entry's text names (the text from its fourth character on).
int idOfText(const QString& text);

// Gives row `inUse` the look of the entry in use and every other row the other look;
// a row that does not exist leaves every row looking like the others.
void highlight(QStandardItemModel* model, int inUse);

// Row of the entry for this ID; -1 when the list has none.
int rowOfId(const QStandardItemModel* model, int id);

} // namespace DeviceListEntries
