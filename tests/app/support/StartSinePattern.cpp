/*
 * Selects entry 2 of the pattern list, fills columns 1 to 5 of the table's second row, whose items
 * must already exist, clicks start and returns whether patternRunning is 1.
 */
#include "StartSinePattern.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "mainwindow.h"

bool startSinePattern(MainWindow* w, int periodMs, int cycles)
{
    constexpr int kSine = 2;
    w->patternCombo->setCurrentIndex(kSine);
    // Value row: max, min, interval, period, count.
    const QString cells[5] = {QStringLiteral("1800"), QStringLiteral("200"), QStringLiteral("100"),
                              QString::number(periodMs), QString::number(cycles)};
    for (int c = 0; c < 5; ++c)
        w->tableWidget_moveSet->item(1, c + 1)->setText(cells[c]);
    w->startButton->click();
    return w->patternRunning == 1;
}
