#include "MotionTableLayout.h"

#include "ProportionalResizer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// Widths of columns 0..6 at the built size; -1 where the column is hidden.
const int kReciprocatingWidths[7] = {220, 100, 100, 120, -1, 150, 130};
const int kWaveWidths[7] = {200, 90, 90, 100, 120, 120, 100};
const int kButtonColumnWidth = 44;
const int kRowHeight = 25;

// Row 1's values in columns 1..6 before the user types any.
const char* const kDefaultValues[6] = {"2000", "0", "2000", "5000", "20", "0"};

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

QStringList MotionTableLayout::patternNames()
{
    return {tr("往复运行"), tr("三角波跟随"), tr("正弦波跟随"), tr("抛物线跟随")};
}

void MotionTableLayout::applyTexts(QTableWidget* table, QComboBox* selector,
                                   QAbstractButton* startButton, QAbstractButton* stopButton)
{
    const QString titles[7] = {tr("运动形式"), tr("最大位置"), tr("最小位置"), tr("时间间隔/ms"),
                               tr("波形周期/ms"), tr("设置运行次数"), tr("实际运行次数")};
    for (int c = 0; c < 7; ++c)
        table->item(0, c)->setText(titles[c]);
    for (int c = 1; c <= 6; ++c)
        table->item(1, c)->setText(QLatin1String(kDefaultValues[c - 1]));
    selector->clear();
    selector->addItems(patternNames());
    startButton->setText(tr("开始"));
    stopButton->setText(tr("停止"));
}
