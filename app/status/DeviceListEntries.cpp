/*
 * Creates, finds and restyles the list's items without keeping any state. The drive ID is stored
 * in the item's text alone: entryText() writes it, idOfText() reads it back and rowOfId() compares
 * it, so the three must agree on the format.
 */
#include "DeviceListEntries.h"

#include <QBrush>
#include <QFont>
#include <QLinearGradient>
#include <QStandardItem>
#include <QStandardItemModel>

namespace {
const QString kEntryFamily = QStringLiteral("Alibaba Sans");

QFont entryFont(int pointSize, int weight)
{
    QFont font(kEntryFamily, pointSize, weight, true);
    return font;
}

QBrush inUseBackground()
{
    // Both stops have the same colour, so the gradient paints a plain orange.
    QLinearGradient gradient(0, 0, 200, 200);
    gradient.setColorAt(0, QColor(255, 162, 51));
    gradient.setColorAt(1, QColor(255, 162, 51));
    return QBrush(gradient);
}
}

QStandardItem* DeviceListEntries::newEntry(int id)
{
    // The item has no model yet; it belongs to the caller until it is added to one.
    auto* item = new QStandardItem(entryText(id));
    item->setEnabled(false);
    item->setFont(entryFont(kNormalPointSize, kNormalWeight));
    return item;
}

QString DeviceListEntries::entryText(int id)
{
    return QStringLiteral("ID-%1").arg(id);
}

int DeviceListEntries::idOfText(const QString& text)
{
    // "ID-12" gives 12; a text without a valid number there gives 0.
    return text.mid(3).toInt(nullptr, 10);
}

void DeviceListEntries::highlight(QStandardItemModel* model, int inUse)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        QStandardItem* item = model->item(row, 0);
        if (!item)
            continue;
        if (row == inUse) {
            item->setFont(entryFont(kInUsePointSize, kInUseWeight));
            item->setBackground(inUseBackground());
        } else {
            item->setFont(entryFont(kOtherPointSize, kNormalWeight));
            item->setBackground(QBrush(Qt::white));
        }
    }
}

int DeviceListEntries::rowOfId(const QStandardItemModel* model, int id)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        // Compares the whole text, so ID 1 does not match "ID-12"; with duplicates the first row
        // wins.
        const QStandardItem* item = model->item(row, 0);
        if (item && item->text() == entryText(id))
            return row;
    }
    return -1;
}
