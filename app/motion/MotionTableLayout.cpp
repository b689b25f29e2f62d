#include "MotionTableLayout.h"

#include "ProportionalResizer.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// Widths of columns 0..6 at the built size; -1 where the column is hidden.
const int kReciprocatingWidths[7] = {220, 100, 100, 120, -1, 150, 130};
const int kWaveWidths[7] = {200, 90, 90, 100, 120, 120, 100};
const int kButtonColumnWidth = 44;
const int kRowHeight = 25;

} // namespace

bool MotionTableLayout::applyPattern(QTableWidget* table, int index, double sx)
{
    if (!table || index < 0 || index > 3)
        return false;
    const int* widths = index == 0 ? kReciprocatingWidths : kWaveWidths;
    table->setColumnHidden(kPeriodColumn, index == 0);
    for (int c = 0; c < 7; ++c) {
        if (widths[c] >= 0)
            table->setColumnWidth(c, ProportionalResizer::scaled(widths[c], sx));
    }
    return true;
}

void MotionTableLayout::applyResize(QTableWidget* table, QWidget* selector,
                                    QWidget* startButton, QWidget* stopButton, double sx,
                                    double sy)
{
    if (!table)
        return;
    ProportionalResizer::freeSectionSizes(table->horizontalHeader());
    ProportionalResizer::freeSectionSizes(table->verticalHeader());
    table->setSpan(0, 7, 1, 2);
    table->setSpan(1, 7, 1, 2);
    applyPattern(table, 0, sx);
    table->setColumnWidth(7, ProportionalResizer::scaled(kButtonColumnWidth, sx));
    table->setColumnWidth(8, ProportionalResizer::scaled(kButtonColumnWidth, sx));
    for (int r = 0; r < kRows; ++r)
        table->setRowHeight(r, ProportionalResizer::scaled(kRowHeight, sy));
    if (selector)
        table->setCellWidget(1, 0, selector);
    if (startButton)
        table->setCellWidget(0, 7, startButton);
    if (stopButton)
        table->setCellWidget(1, 7, stopButton);
}
