#pragma once
// Column layout of the motion-pattern table (two rows of nine columns): the widths each
// pattern shows, and the layout every resize of the main window applies. Widths are
// given at the window's built size and scaled by its horizontal factor. Also the table's
// texts, which go through the translator in the main window's context.

#include <QCoreApplication>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QTableWidget;
class QWidget;

class MotionTableLayout
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    static constexpr int kRows = 2;
    static constexpr int kColumns = 9;
    // Column of the wave period, hidden for the reciprocating pattern.
    static constexpr int kPeriodColumn = 4;

    // The layout of pattern `index` (0 reciprocating, 1 triangle, 2 sine, 3 parabola);
    // any other index changes nothing and returns false.
    static bool applyPattern(QTableWidget* table, int index, double sx);

    // The layout of a window resize: the reciprocating widths whatever pattern is shown,
    // the start and stop buttons spanning columns 7 and 8, row heights, and the selector
    // and the buttons in their cells.
    static void applyResize(QTableWidget* table, QWidget* selector, QWidget* startButton,
                            QWidget* stopButton, double sx, double sy);

    // The selector's entries, one per pattern in index order.
    static QStringList patternNames();

    // The texts of a language switch: the titles of row 0, the default values of row 1
    // (columns 1 to 6, the cycle count at 0), the selector's entries anew and the two
    // buttons' texts.
    static void applyTexts(QTableWidget* table, QComboBox* selector,
                           QAbstractButton* startButton, QAbstractButton* stopButton);
};
