// Construction, layout, configuration, language and view gestures of the live chart.

#include "CChart_Kst.h"
#include "ChartView.h"
#include "ProgramChart.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <memory>

using namespace QtCharts;

namespace {

// Marks every text looked up in the chart's translation context.
class MarkingTranslator : public QTranslator
{
public:
    // A QTranslator without a loaded file reports itself as empty. Returning false makes
    // installTranslator treat this one as holding texts.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        // Only the chart's own context is marked. The source text is decoded as UTF-8 because the
        // prefixes contain Chinese characters.
        if (qstrcmp(context, "CChart_Kst") == 0)
            return QStringLiteral("<") + QString::fromUtf8(sourceText) + QStringLiteral(">");
        // A null string means "no translation here", so Qt goes on to the next translator or the
        // source text.
        return QString();
    }
};

// Takes the items in layout order. A nested layout or a spacer has no widget and enters the list
// as null, so comparing with an expected list also catches stray items.
QList<QWidget*> rowWidgets(QLayout* row)
{
    QList<QWidget*> out;
    for (int i = 0; i < row->count(); ++i)
        out << row->itemAt(i)->widget();
    return out;
}

// Stretch factors in the same item order as rowWidgets, so the two lists can be read side by side.
QList<int> rowStretches(QBoxLayout* row)
{
    QList<int> out;
    for (int i = 0; i < row->count(); ++i)
        out << row->stretch(i);
    return out;
}

// A small chart owned by a plain widget, configured with the program's records.
struct SmallChart
{
    // Builds the chart but does not call show, so tests can look at the state before there is a
    // layout. Frame and chart are both children of owner.
    SmallChart(int series, int axes, bool timeAxis, bool autoStart)
    {
        owner.reset(new QWidget);
        frame = new QFrame(owner.get());
        chart = new CChart_Kst(owner.get(), frame, series, axes, timeAxis, autoStart);
    }
    // Deleting owner deletes the frame and the chart too, hence the plain pointers below. A test
    // may delete either one earlier, since Qt then takes it off its parent's list.
    std::unique_ptr<QWidget> owner;
    QFrame* frame = nullptr;
    CChart_Kst* chart = nullptr;
};

} // namespace

class TestChartSetup : public QObject
{
    Q_OBJECT
private slots:
    void initialMembers();
    void configRecordsAreValuesAndCopied();
    void countsAreClamped_data();
    void countsAreClamped();
    void layoutRows();
    void keyboardFocusFollowsLayout();
    void showOnceAndOnlyWithFrame();
    void shownStateFollowsAutoStart_data();
    void shownStateFollowsAutoStart();
    void seriesConfiguration();
    void seriesConfigRejects_data();
    void seriesConfigRejects();
    void seriesCheckBoxTogglesLine();
    void axisConfiguration();
    void axisWithoutSideStaysOut();
    void oneYAxisDrawsTheGrid();
    void accessors_data();
    void accessors();
    void tickRule_data();
    void tickRule();
    void spinSlotIgnoresForeignSender();
    void setYAxisRange_data();
    void setYAxisRange();
    void setAxisYRangeSetsDefault();
    void numPointRefresh_data();
    void numPointRefresh();
    void spansBelowOneMsRefused();
    void languages();
    void invalidLanguageChangesNothing();
    void prefixesGoThroughTranslator();
    void valueXAxis();
    void dateTimeXAxisIgnoresValueRange();
    void segments();
    void zoomGesture_data();
    void zoomGesture();
    void moveGesture();
    void dragCursorIsViewportOnly();
    void deleteShowDetachesFrame();
    void destructionOrders();
};

// Pins the state between construction and show: spans and counters have their defaults, the series
// and axes exist but are not in the chart, and the frame has no layout.
void TestChartSetup::initialMembers()
{
    SmallChart s(5, 4, true, true);
    CChart_Kst* c = s.chart;
    QCOMPARE(c->dialogParent, s.owner.get());
    QCOMPARE(c->parent(), s.owner.get());
    QCOMPARE(c->frame, s.frame);
    QCOMPARE(c->numSeries, 5);
    QCOMPARE(c->numYAxes, 4);
    QVERIFY(c->timeAxis);
    QVERIFY(c->autoStart);
    QCOMPARE(c->language, 0);
    // autoStart only records the wish. The chart doesn't run until show acts on it.
    QVERIFY(!c->isRunning);
    QCOMPARE(c->showSpan, qint64(5000));
    QCOMPARE(c->recordSpan, qint64(10000));
    QCOMPARE(c->numPointRefresh, 5);
    QCOMPARE(c->p_series.size(), 5);
    QCOMPARE(c->p_checkBox.size(), 5);
    QCOMPARE(c->p_axisY.size(), 4);
    QCOMPARE(c->p_slider_axis_Max.size(), 4);
    QCOMPARE(c->p_slider_axis_Min.size(), 4);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(c->p_checkBox[i]->text().isEmpty());
        QCOMPARE(c->p_series[i]->count(), 0);
        QVERIFY(!c->seriesConfig[i].color.isValid());
    }
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(c->axisConfig[i].side, 0);
        QCOMPARE(c->axisMax[i], 0.0);
        QCOMPARE(c->axisMin[i], 0.0);
    }
    // Checks the buffers up to the fixed maximum, not just those of the five series in use.
    for (int i = 0; i < CChart_Kst::kMaxSeries; ++i)
        QVERIFY(c->dataBuffer[i].isEmpty());
    QVERIFY(c->leftAxes.isEmpty() && c->rightAxes.isEmpty());
    // The spin boxes, buttons and record box are made by show. Code that can run earlier, such as
    // a language switch, has to cope with these null pointers.
    QVERIFY(!c->spinBox_range && !c->spinBox_segments && !c->checkBox_record);
    QVERIFY(!c->button_pause && !c->button_go && !c->button_reset);
    QVERIFY(c->scrollBar && c->scrollBar->orientation() == Qt::Horizontal);
    QVERIFY(c->latestTime.isNull() && c->viewStart.isNull() && c->viewEnd.isNull());
    QVERIFY(c->dataFirst.isNull() && c->dataLast.isNull() && c->fileStart.isNull());
    QCOMPARE(c->hiddenBefore + c->shownSpan + c->hiddenAfter + c->totalSpan, qint64(0));
    QVERIFY(!c->recordFile.isOpen());
    QVERIFY(c->recordDir.isEmpty());

    // Only the X axis is in the chart; the chart is bare.
    QCOMPARE(c->chart->axes().size(), 1);
    // Just one of the two X axis pointers is set, according to the timeAxis argument. The other
    // stays null for the chart's whole life in these tests.
    QVERIFY(c->timeAxisX && !c->valueAxisX);
    QCOMPARE(c->chart->axes().first(), c->timeAxisX);
    QCOMPARE(c->chart->axes(Qt::Horizontal).first()->alignment(), Qt::AlignBottom);
    // Six ticks bound five segments.
    QCOMPARE(c->timeAxisX->tickCount(), 6);
    QCOMPARE(c->timeAxisX->format(), QStringLiteral("m:s-z"));
    QVERIFY(c->timeAxisX->isGridLineVisible());
    QVERIFY(c->timeAxisX->isMinorGridLineVisible());
    QCOMPARE(c->timeAxisX->minorGridLineColor(), QColor(Qt::red));
    QCOMPARE(c->timeAxisX->labelsAngle(), 0);
    QCOMPARE(c->timeAxisX->labelsFont().family(), QStringLiteral("Alibaba Sans"));
    QCOMPARE(c->timeAxisX->labelsFont().pointSize(), 8);
    QCOMPARE(c->timeAxisX->labelsFont().weight(), 50);
    QVERIFY(c->timeAxisX->labelsFont().italic());
    QVERIFY(c->chart->series().isEmpty());
    QVERIFY(!c->chart->legend()->isVisible());
    QCOMPARE(c->chart->margins(), QMargins(0, 0, 0, 0));
    QCOMPARE(c->chart->backgroundRoundness(), 0.0);
    QCOMPARE(c->chartView->chart(), c->chart);
    // Every widget is the frame's from the start, hidden until show places it.
    for (QWidget* w : {static_cast<QWidget*>(c->chartView), static_cast<QWidget*>(c->scrollBar),
                       static_cast<QWidget*>(c->p_checkBox[0]), static_cast<QWidget*>(c->p_slider_axis_Max[3]),
                       static_cast<QWidget*>(c->p_slider_axis_Min[3])}) {
        QCOMPARE(w->parentWidget(), static_cast<QWidget*>(s.frame));
        QVERIFY(w->isHidden());
    }
    QVERIFY(!c->chartView->leftPressed && !c->chartView->rightPressed);
    QCOMPARE(c->chartView->pressX + c->chartView->pressY, 0);
    // show is what gives the frame its layout.
    QVERIFY(s.frame->layout() == nullptr);
}

void TestChartSetup::configRecordsAreValuesAndCopied()
{
    // A default-constructed record must be usable as it stands: text fields zeroed, numbers zero
    // and the series hidden.
    const Series_Config blank;
    for (char ch : blank.nameCn)
        QCOMPARE(int(ch), 0);
    QCOMPARE(blank.penWidth, 0);
    QVERIFY(!blank.visible);
    const YAxis_Config blankAxis;
    QCOMPARE(blankAxis.side, 0);
    QCOMPARE(blankAxis.defaultMax, 0.0);
    // The last byte of the field is zero as well, so a format copied in with up to 99 characters
    // stays terminated.
    QCOMPARE(int(blankAxis.labelFormat[99]), 0);

    SmallChart s(5, 4, true, true);
    Series_Config record = ProgramChart::seriesRecord(1);
    QVERIFY(s.chart->setSeriesConfig(1, &record, false));
    YAxis_Config axis = ProgramChart::axisRecord(3);
    QVERIFY(s.chart->setYAxisConfig(3, &axis));
    // The caller may change or drop its records afterwards.
    qstrcpy(record.nameCn, "changed");
    // From here the caller's records differ from what was passed in. The checks below would see
    // these values if the chart had kept a pointer or a shared text.
    record.color = Qt::green;
    record.font = QFont(QStringLiteral("Other"));
    axis.defaultMax = 99;
    QCOMPARE(QString::fromUtf8(s.chart->seriesConfig[1].nameCn), QStringLiteral("实际位置"));
    QCOMPARE(s.chart->seriesConfig[1].color, QColor(0, 80, 145));
    QCOMPARE(s.chart->seriesConfig[1].font.family(), QStringLiteral("Alibaba Sans"));
    QCOMPARE(s.chart->axisConfig[3].defaultMax, 20.0);

    // An unterminated name is read up to the end of its field.
    Series_Config unterminated;
    // Fills the whole field, so no zero byte marks the end of the name.
    memset(unterminated.nameCn, 'a', sizeof unterminated.nameCn);
    QVERIFY(s.chart->setSeriesConfig(0, &unterminated, false));
    // Exactly 100 characters: reading stops at the field's size and does not run on into the next
    // member.
    QCOMPARE(s.chart->p_checkBox[0]->text(), QString(100, QLatin1Char('a')));
}

// Counts below zero become 0, and those above the limit become 20 series or 6 axes. A request for
// 25 series therefore gives 20.
void TestChartSetup::countsAreClamped_data()
{
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("axes");
    QTest::addColumn<int>("expectedSeries");
    QTest::addColumn<int>("expectedAxes");
    QTest::newRow("negative") << -3 << -2 << 0 << 0;
    QTest::newRow("none") << 0 << 0 << 0 << 0;
    QTest::newRow("limit") << 20 << 6 << 20 << 6;
    QTest::newRow("above limit") << 25 << 1 << 20 << 1;
}

void TestChartSetup::countsAreClamped()
{
    QFETCH(int, series);
    QFETCH(int, axes);
    SmallChart s(series, axes, true, true);
    QTEST(s.chart->numSeries, "expectedSeries");
    QTEST(s.chart->numYAxes, "expectedAxes");
    QTEST(s.chart->p_series.size(), "expectedSeries");
    QTEST(s.chart->p_axisY.size(), "expectedAxes");
    // Showing must also work with no series and no axes, when the rows that hold their boxes are
    // empty.
    s.chart->show();
    // Feeding a chart without series does nothing at all.
    for (int i = 0; i < 30; ++i)
        s.chart->Update_data_Slot(1000 + i, QVector<double>(25, 1.0).toList());
    // Without series the sample is dropped before anything is counted, so the refresh counter
    // doesn't move. With 20 series the surplus values of the 25 do no harm, and the last series is
    // still there.
    if (s.chart->numSeries == 0) {
        QCOMPARE(int(s.chart->refreshCounter), 0);
        QVERIFY(s.chart->dataBuffer[0].isEmpty());
    } else {
        QVERIFY(s.chart->seriesAt(s.chart->numSeries - 1));
    }
    // The index just past the clamped count gives null, not the index past the requested one.
    QVERIFY(!s.chart->seriesAt(s.chart->numSeries));
}

void TestChartSetup::layoutRows()
{
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000LL);
    // With a clock that stands still, the first time window can be compared exactly at the end of
    // this test.
    ProgramChart p([start] { return start; });
    CChart_Kst* c = p.chart;

    auto* mainLayout = qobject_cast<QHBoxLayout*>(p.frame->layout());
    QVERIFY(mainLayout);
    QCOMPARE(mainLayout->count(), 2);
    // Side by side: the column of series boxes and, six times as stretchable, the column with the
    // top row, the view and the bottom row.
    QCOMPARE(rowStretches(mainLayout), (QList<int>{1, 6}));
    auto* column = qobject_cast<QVBoxLayout*>(mainLayout->itemAt(0)->layout());
    auto* right = qobject_cast<QVBoxLayout*>(mainLayout->itemAt(1)->layout());
    QVERIFY(column && right);
    QList<QWidget*> boxes;
    for (QCheckBox* b : c->p_checkBox)
        boxes << b;
    QCOMPARE(rowWidgets(column), boxes);
    QCOMPARE(rowStretches(column), (QList<int>{1, 1, 1, 1, 1}));

    QCOMPARE(right->count(), 3);
    QCOMPARE(rowStretches(right), (QList<int>{2, 50, 2}));
    QCOMPARE(right->itemAt(1)->widget(), static_cast<QWidget*>(c->chartView));
    auto* top = qobject_cast<QHBoxLayout*>(right->itemAt(0)->layout());
    auto* bottom = qobject_cast<QHBoxLayout*>(right->itemAt(2)->layout());
    QVERIFY(top && bottom);

    // Left axes are laid out in reverse, so axis 0 sits nearest the controls and axis 1 outside
    // it. Right axes keep their order, 2 and then 3. A new left axis would therefore go in front
    // of all the others.
    const QList<QWidget*> expectedTop{c->p_slider_axis_Max[1], c->p_slider_axis_Max[0],
                                      c->button_pause,         c->button_go,
                                      c->button_reset,         c->spinBox_range,
                                      c->spinBox_segments,     c->checkBox_record,
                                      c->p_slider_axis_Max[2], c->p_slider_axis_Max[3]};
    QCOMPARE(rowWidgets(top), expectedTop);
    QCOMPARE(rowStretches(top), (QList<int>{1, 1, 4, 4, 4, 4, 4, 4, 1, 1}));
    // The minimum boxes repeat the order of the maximum boxes above them, with the scroll bar in
    // the middle in place of the controls.
    const QList<QWidget*> expectedBottom{c->p_slider_axis_Min[1], c->p_slider_axis_Min[0],
                                         c->scrollBar, c->p_slider_axis_Min[2],
                                         c->p_slider_axis_Min[3]};
    QCOMPARE(rowWidgets(bottom), expectedBottom);
    QCOMPARE(rowStretches(bottom), (QList<int>{1, 1, 20, 1, 1}));
    QCOMPARE(top->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(bottom->sizeConstraint(), QLayout::SetFixedSize);

    for (int i = 0; i < 4; ++i) {
        for (QDoubleSpinBox* box : {c->p_slider_axis_Max[i], c->p_slider_axis_Min[i]}) {
            QCOMPARE(box->decimals(), 0);
            QCOMPARE(box->maximumSize(), QSize(50, 20));
            QCOMPARE(box->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
            QCOMPARE(box->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        }
    }

    QCOMPARE(c->spinBox_range->prefix(), QStringLiteral("时间轴范围:"));
    QCOMPARE(c->spinBox_range->suffix(), QStringLiteral("ms"));
    QCOMPARE(c->spinBox_range->minimum(), 50);
    QCOMPARE(c->spinBox_range->maximum(), 60000);
    // The box and the span may differ at this point. The box shows the span that was in force when
    // show ran, and setting the span later doesn't write back to the box.
    QCOMPARE(c->spinBox_range->value(), 2000);   // taken before the span became 5000
    QCOMPARE(c->showSpan, qint64(5000));
    QCOMPARE(c->spinBox_segments->prefix(), QStringLiteral("分段数:"));
    QCOMPARE(c->spinBox_segments->minimum(), 1);
    QCOMPARE(c->spinBox_segments->maximum(), 10);
    QCOMPARE(c->spinBox_segments->value(), 5);
    QCOMPARE(c->timeAxisX->tickCount(), 6);   // no slot ran while the values were set

    for (const char* icon : {":/image/record.png", ":/image/pause.png", ":/image/start.png",
                             ":/image/reset.png"}) {
        // A path starting with ":" is looked up in the compiled resources. If the resource is
        // absent the pixmap is null, and the message names the icon concerned.
        QVERIFY2(!QIcon(QString::fromLatin1(icon)).pixmap(16, 16).isNull(), icon);
    }
    QVERIFY(!c->checkBox_record->icon().isNull() && c->checkBox_record->text().isEmpty());
    for (QPushButton* b : {c->button_pause, c->button_go, c->button_reset})
        QVERIFY(!b->icon().isNull() && b->text().isEmpty());

    QVERIFY(c->chartView->renderHints() & QPainter::Antialiasing);
    QVERIFY(c->scrollBar->isEnabled());
    QVERIFY(p.frame->isVisible());
    QCOMPARE(c->chartView->parentWidget(), static_cast<QWidget*>(p.frame));

    // Before any sample the window covers the 2000 ms before the chart was shown.
    QCOMPARE(c->timeAxisX->max(), start);
    QCOMPARE(c->timeAxisX->min(), start.addMSecs(-2000));
    // With no samples there is nothing to scroll to, so the range is empty although the bar is
    // enabled.
    QCOMPARE(c->scrollBar->maximum(), 0);
    QCOMPARE(c->scrollBar->pageStep(), 1000);
}

// The widgets are made in another order than they are laid out; Tab still goes through
// them as they stand: series boxes, top row, view, bottom row.
void TestChartSetup::keyboardFocusFollowsLayout()
{
    ProgramChart p;
    // A focus widget exists only in the active window, and the last check asks for it. Waiting for
    // exposure alone would not be enough.
    QVERIFY(QTest::qWaitForWindowActive(p.owner));
    CChart_Kst* c = p.chart;
    QList<QWidget*> expected;
    for (QCheckBox* box : c->p_checkBox)
        expected << box;
    // The left boxes appear here in their reversed layout order. The scroll bar is not listed, so
    // its place in the chain is not checked.
    expected << c->p_slider_axis_Max[1] << c->p_slider_axis_Max[0] << c->button_pause << c->button_go
             << c->button_reset << c->spinBox_range << c->spinBox_segments << c->checkBox_record
             << c->p_slider_axis_Max[2] << c->p_slider_axis_Max[3] << c->chartView
             << c->p_slider_axis_Min[1] << c->p_slider_axis_Min[0] << c->p_slider_axis_Min[2]
             << c->p_slider_axis_Min[3];
    QList<QWidget*> chain;
    // The focus chain is a ring: the walk starts behind the window and ends when it comes back to
    // it.
    for (QWidget* w = p.owner->nextInFocusChain(); w != p.owner; w = w->nextInFocusChain()) {
        // The ring also holds widgets that are not of interest, such as the line edits inside spin
        // boxes. They are skipped and only the relative order of the listed ones is compared.
        if (expected.contains(w))
            chain << w;
    }
    QCOMPARE(chain, expected);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c->p_checkBox[0]));
}

void TestChartSetup::showOnceAndOnlyWithFrame()
{
    ProgramChart p(nullptr, false);
    QLayout* layout = p.frame->layout();
    QSpinBox* range = p.chart->spinBox_range;
    p.chart->show();
    // The same layout and the same spin box as before: a second show must not build the controls
    // again.
    QCOMPARE(p.frame->layout(), layout);
    QCOMPARE(p.chart->spinBox_range, range);

    QWidget owner;
    // Declared after its parent and so destroyed before it. The other way round, owner would try
    // to delete a chart that lives on the stack.
    CChart_Kst noFrame(&owner, nullptr, 2, 1, true, true);
    noFrame.show();
    QVERIFY(!noFrame.spinBox_range);
    // Taking down a display that was never built must do nothing.
    noFrame.deleteShow();
    // The display slots work before show, without buttons.
    noFrame.slot_pause();
    noFrame.slot_go();
    noFrame.slot_reset();
    noFrame.checkbox_record_clicked();
    // Two values match the two series, so this sample goes through the normal path although
    // nothing is on display.
    noFrame.Update_data_Slot(1000, {1, 2});
    // slot_go started the chart, and neither the reset nor the record slot stopped it afterwards.
    QVERIFY(noFrame.isRunning);
}

void TestChartSetup::shownStateFollowsAutoStart_data()
{
    QTest::addColumn<bool>("autoStart");
    QTest::newRow("auto start") << true;
    QTest::newRow("paused start") << false;
}

void TestChartSetup::shownStateFollowsAutoStart()
{
    QFETCH(bool, autoStart);
    SmallChart s(2, 1, true, autoStart);
    s.chart->show();
    QCOMPARE(s.chart->isRunning, autoStart);
    // Of the two buttons only the useful one is enabled: Go while paused and Pause while running.
    QCOMPARE(s.chart->button_go->isEnabled(), !autoStart);
    QCOMPARE(s.chart->button_pause->isEnabled(), autoStart);
    QVERIFY(s.chart->scrollBar->isEnabled());
    // The buttons work the state.
    s.owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.owner.get()));
    // A disabled button swallows mouse clicks. Both are enabled by hand, so the two clicks work
    // whichever state the chart started in.
    s.chart->button_go->setEnabled(true);
    s.chart->button_pause->setEnabled(true);
    QTest::mouseClick(s.chart->button_pause, Qt::LeftButton);
    QVERIFY(!s.chart->isRunning);
    QTest::mouseClick(s.chart->button_go, Qt::LeftButton);
    QVERIFY(s.chart->isRunning);
}

void TestChartSetup::seriesConfiguration()
{
    ProgramChart p;
    CChart_Kst* c = p.chart;
    const QStringList names{"目标位置", "实际位置", "电流/mA", "传感器原始值", "受力值/N"};
    // Series 0 and 1, the two positions, share axis 0. The other three have an axis each.
    const int axisOfSeries[5] = {0, 0, 1, 2, 3};
    QCOMPARE(c->chart->series().size(), 5);
    for (int i = 0; i < 5; ++i) {
        const Series_Config r = ProgramChart::seriesRecord(i);
        QLineSeries* series = c->seriesAt(i);
        QCOMPARE(c->p_checkBox[i]->text(), names[i]);
        QCOMPARE(series->pen().color(), r.color);
        QCOMPARE(series->pen().width(), 2);
        QVERIFY(!series->useOpenGL());
        // Only the first three records ask to be visible. The line and its check box must agree
        // from the start.
        QCOMPARE(series->isVisible(), i < 3);
        QCOMPARE(c->p_checkBox[i]->isChecked(), i < 3);
        const QPalette pal = c->p_checkBox[i]->palette();
        // The colour is set for all three groups, otherwise the box would lose it when the window
        // goes inactive or the box is disabled.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(pal.brush(g, QPalette::WindowText).color(), r.color);
            QCOMPARE(pal.brush(g, QPalette::Button).color(), r.color);
            QCOMPARE(pal.brush(g, QPalette::Base).color(), r.color);
        }
        const QList<QAbstractAxis*> axes = series->attachedAxes();
        // A line is placed by two axes. Without the X axis it would not follow the time window,
        // and without its own Y axis it would ignore that axis's range.
        QVERIFY(axes.contains(c->timeAxisX));
        QVERIFY(axes.contains(c->YAxisAt(axisOfSeries[i])));
    }
    // Configuring an index again re-reads the record without adding the series twice.
    const Series_Config again = ProgramChart::seriesRecord(4);
    // Puts the record of series 4 on index 0. The new name appears and the chart still has five
    // series.
    QVERIFY(c->setSeriesConfig(0, &again, false));
    QCOMPARE(c->chart->series().size(), 5);
    QCOMPARE(c->p_checkBox[0]->text(), QStringLiteral("受力值/N"));
}

void TestChartSetup::seriesConfigRejects_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("nullRecord");
    // Five series have the indexes 0 to 4, so 5 is the first one refused. The null case uses the
    // valid index 2, which leaves the missing record as the only reason to refuse.
    QTest::newRow("index numSeries") << 5 << false;
    QTest::newRow("negative index") << -1 << false;
    QTest::newRow("no record") << 2 << true;
}

void TestChartSetup::seriesConfigRejects()
{
    QFETCH(int, index);
    QFETCH(bool, nullRecord);
    SmallChart s(5, 4, true, true);
    const Series_Config r = ProgramChart::seriesRecord(0);
    QVERIFY(!s.chart->setSeriesConfig(index, nullRecord ? nullptr : &r, false));
    // A refused call must leave no half-configured series behind, in the chart or in the names.
    QVERIFY(s.chart->chart->series().isEmpty());
    for (QCheckBox* b : s.chart->p_checkBox)
        QVERIFY(b->text().isEmpty());
}

void TestChartSetup::seriesCheckBoxTogglesLine()
{
    ProgramChart p;
    QVERIFY(QTest::qWaitForWindowExposed(p.owner));
    QCheckBox* box = p.chart->p_checkBox[3];
    QVERIFY(!p.chart->seriesAt(3)->isVisible());
    // Aims at the left edge, where the box's indicator is. The clickable part of a check box
    // covers only indicator and text, so the middle of a wide box could miss it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(p.chart->seriesAt(3)->isVisible());
    box->click();
    QVERIFY(!p.chart->seriesAt(3)->isVisible());
    // A call that does not come from a series box changes nothing.
    p.chart->checkbox_clicked();
    // In a direct call sender() is null. The slot can't tell which line is meant, so it changes
    // none.
    QVERIFY(!p.chart->seriesAt(3)->isVisible());
}

void TestChartSetup::axisConfiguration()
{
    ProgramChart p;
    CChart_Kst* c = p.chart;
    QCOMPARE(c->leftAxes, (QList<int>{0, 1}));
    QCOMPARE(c->rightAxes, (QList<int>{2, 3}));
    const QStringList titles{"位置", "电流（mA）", "原始值（g）", "受力（N）"};
    const QStringList formats{"%04.0f", "%04.0fmA", "%04.0f", "%02.0fN"};
    for (int i = 0; i < 4; ++i) {
        const YAxis_Config r = ProgramChart::axisRecord(i);
        QValueAxis* a = c->YAxisAt(i);
        QVERIFY(c->chart->axes(Qt::Vertical).contains(a));
        // The record's side decides the alignment and also which of the two index lists the axis
        // joins.
        QCOMPARE(a->alignment(), i < 2 ? Qt::AlignLeft : Qt::AlignRight);
        QCOMPARE(a->titleText(), titles[i]);
        QCOMPARE(a->labelFormat(), formats[i]);
        QCOMPARE(a->titleFont().family(), QStringLiteral("Alibaba Sans"));
        QCOMPARE(a->titleFont().pointSize(), 8);
        QCOMPARE(a->titleFont().weight(), 70);
        QVERIFY(!a->titleFont().italic());
        QVERIFY(a->isLineVisible());
        QCOMPARE(a->linePenColor(), r.color);
        QCOMPARE(a->titleBrush().color(), r.color);
        QCOMPARE(a->labelsBrush().color(), r.color);
        QCOMPARE(a->labelsAngle(), 270);
        QCOMPARE(a->labelsFont(), r.labelFont);
        // The range lives in three places that must agree: the axis, the stored axisMax and
        // axisMin, and the spin boxes checked below.
        QCOMPARE(a->max(), r.defaultMax);
        QCOMPARE(a->min(), r.defaultMin);
        QCOMPARE(c->axisMax[i], r.defaultMax);
        QCOMPARE(c->axisMin[i], r.defaultMin);
        for (QDoubleSpinBox* box : {c->p_slider_axis_Max[i], c->p_slider_axis_Min[i]}) {
            // The limits have to be in place before the value. A spin box clips a value to the
            // limits it has at that moment.
            QCOMPARE(box->minimum(), r.spinMin);
            QCOMPARE(box->maximum(), r.spinMax);
            QCOMPARE(box->singleStep(), r.spinStep);
            QCOMPARE(box->font().weight(), 70);
            QVERIFY(box->font().italic());
        }
        QCOMPARE(c->p_slider_axis_Max[i]->value(), r.defaultMax);
        QCOMPARE(c->p_slider_axis_Min[i]->value(), r.defaultMin);
    }
    // The force boxes accept -150 to 150 in steps of 1.
    QDoubleSpinBox* forceMin = c->p_slider_axis_Min[3];
    forceMin->setValue(-500);
    // The box clips -500 to its minimum of -150, and the axis receives the clipped number, not the
    // one that was typed.
    QCOMPARE(forceMin->value(), -150.0);
    QCOMPARE(c->YAxisAt(3)->min(), -150.0);
}

void TestChartSetup::axisWithoutSideStaysOut()
{
    SmallChart s(1, 3, true, true);
    YAxis_Config left = ProgramChart::axisRecord(0);
    YAxis_Config none = ProgramChart::axisRecord(2);
    // A side that is neither left nor right.
    none.side = 3;
    YAxis_Config right = ProgramChart::axisRecord(2);
    QVERIFY(s.chart->setYAxisConfig(0, &left));
    // False means here that the axis did not go into the chart. It does not mean that the record
    // was ignored, as the checks further down show.
    QVERIFY(!s.chart->setYAxisConfig(1, &none));
    QVERIFY(s.chart->setYAxisConfig(2, &right));
    // Three axes have the indexes 0 to 2, so 3 is already out of range. Unlike the call with the
    // odd side, these calls have no axis to work on.
    QVERIFY(!s.chart->setYAxisConfig(3, &right));
    QVERIFY(!s.chart->setYAxisConfig(-1, &right));
    QVERIFY(!s.chart->setYAxisConfig(0, nullptr));
    QVERIFY(!s.chart->chart->axes().contains(s.chart->YAxisAt(1)));
    // The record and the range are taken all the same.
    QCOMPARE(s.chart->axisConfig[1].side, 3);
    QCOMPARE(s.chart->YAxisAt(1)->max(), 3000.0);
    s.chart->show();
    auto* right_ = s.frame->layout()->itemAt(1)->layout();
    auto* top = right_->itemAt(0)->layout();
    // The row gets boxes only for axes that have a side. Box 0 is then the first and box 2 the
    // last, with no gap for axis 1.
    QVERIFY(!rowWidgets(top).contains(s.chart->p_slider_axis_Max[1]));
    QCOMPARE(rowWidgets(top).first(), static_cast<QWidget*>(s.chart->p_slider_axis_Max[0]));
    QCOMPARE(rowWidgets(top).last(), static_cast<QWidget*>(s.chart->p_slider_axis_Max[2]));
}

// The Y axes' grid lines fall on the same rows (fixed five ticks): the first axis in the
// chart draws them, and another takes over when it leaves.
void TestChartSetup::oneYAxisDrawsTheGrid()
{
    ProgramChart p(nullptr, false);
    CChart_Kst* c = p.chart;
    QVERIFY(c->timeAxisX->isGridLineVisible());
    QVERIFY(c->YAxisAt(0)->isGridLineVisible());
    for (int i = 1; i < 4; ++i) {
        QVERIFY(!c->YAxisAt(i)->isGridLineVisible());
        // Equal tick counts are what make one grid enough: with fixed ticks the lines divide the
        // plot height evenly, whatever range an axis has.
        QCOMPARE(c->YAxisAt(i)->tickCount(), c->YAxisAt(0)->tickCount());
        QCOMPARE(c->YAxisAt(i)->tickType(), QValueAxis::TicksFixed);
    }
    YAxis_Config off = ProgramChart::axisRecord(0);
    // Configuring with side 0 takes an axis that is already in the chart out again.
    off.side = 0;
    QVERIFY(!c->setYAxisConfig(0, &off));
    QVERIFY(!c->YAxisAt(0)->isGridLineVisible());
    // The next axis still in the chart inherits the grid. Without this handover the horizontal
    // lines would vanish along with axis 0.
    QVERIFY(c->YAxisAt(1)->isGridLineVisible());
    QVERIFY(!c->YAxisAt(2)->isGridLineVisible() && !c->YAxisAt(3)->isGridLineVisible());
}

void TestChartSetup::accessors_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("series");
    QTest::addColumn<bool>("axis");
    QTest::newRow("-1") << -1 << false << false;
    QTest::newRow("0") << 0 << true << true;
    QTest::newRow("3") << 3 << true << true;
    // With five series and four axes, index 4 is valid for one accessor and past the end for the
    // other.
    QTest::newRow("numYAxes") << 4 << true << false;
    QTest::newRow("numSeries") << 5 << false << false;
}

void TestChartSetup::accessors()
{
    QFETCH(int, index);
    SmallChart s(5, 4, true, true);
    QLineSeries* series = s.chart->seriesAt(index);
    QValueAxis* axis = s.chart->YAxisAt(index);
    QTEST(series != nullptr, "series");
    QTEST(axis != nullptr, "axis");
    if (series)
        QCOMPARE(series, s.chart->p_series[index]);
    if (axis)
        QCOMPARE(axis, s.chart->p_axisY[index]);
}

// The interval is a fifth of the range but not below 1: a maximum of 3000 gives 3000 / 5 = 600,
// while a maximum of 3 gives 0.6 and is raised to 1. The anchor is the end that was just set.
void TestChartSetup::tickRule_data()
{
    QTest::addColumn<bool>("maxBox");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("interval");
    QTest::addColumn<double>("anchor");
    QTest::newRow("max 3000") << true << 3000.0 << 0.0 << 3000.0 << 600.0 << 3000.0;
    QTest::newRow("max 3") << true << 3.0 << 0.0 << 3.0 << 1.0 << 3.0;
    QTest::newRow("max 5") << true << 5.0 << 0.0 << 5.0 << 1.0 << 5.0;
    // The untouched end keeps its default of 2000, so the range is 1000 and a fifth of it is 200.
    // In the next row the range is only 2, and 0.4 is raised to 1.
    QTest::newRow("min 1000") << false << 1000.0 << 1000.0 << 2000.0 << 200.0 << 1000.0;
    QTest::newRow("min 1998") << false << 1998.0 << 1998.0 << 2000.0 << 1.0 << 1998.0;
}

void TestChartSetup::tickRule()
{
    QFETCH(bool, maxBox);
    QFETCH(double, value);
    ProgramChart p;
    QDoubleSpinBox* box = maxBox ? p.chart->p_slider_axis_Max[0] : p.chart->p_slider_axis_Min[0];
    box->setValue(value);
    QValueAxis* a = p.chart->YAxisAt(0);
    QTEST(a->min(), "min");
    QTEST(a->max(), "max");
    QTEST(a->tickInterval(), "interval");
    QTEST(a->tickAnchor(), "anchor");
    // With fixed ticks Qt goes by the tick count. Interval and anchor are stored but place no
    // ticks until the type is dynamic.
    QCOMPARE(a->tickType(), QValueAxis::TicksFixed);
    // The other axes stay as they were.
    QCOMPARE(p.chart->YAxisAt(1)->max(), 2000.0);
}

void TestChartSetup::spinSlotIgnoresForeignSender()
{
    ProgramChart p;
    // Called directly, so there is no sending box to tell the axis from. Neither 123 nor 12 is a
    // default, so a wrong assignment would show up below.
    p.chart->on_p_slider_axis_Max_valueChange(123);
    p.chart->on_p_slider_axis_Min_valueChange(12);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(p.chart->axisMax[i], ProgramChart::axisRecord(i).defaultMax);
        QCOMPARE(p.chart->axisMin[i], ProgramChart::axisRecord(i).defaultMin);
    }
}

void TestChartSetup::setYAxisRange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("result");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("3") << 3 << true;
    QTest::newRow("numYAxes") << 4 << false;
    QTest::newRow("negative") << -1 << false;
}

void TestChartSetup::setYAxisRange()
{
    QFETCH(int, index);
    ProgramChart p;
    // The order is maximum, then minimum. set_AxisY_range takes them the other way round, and
    // swapping them compiles without a warning.
    const bool ok = p.chart->set_YAxis_Range(index, 100, 10);
    QTEST(ok, "result");
    if (ok) {
        QCOMPARE(p.chart->axisMax[index], 100.0);
        QCOMPARE(p.chart->axisMin[index], 10.0);
        // The boxes must follow a range set from code, or the next step in a box would start from
        // an old value.
        QCOMPARE(p.chart->p_slider_axis_Max[index]->value(), 100.0);
        QCOMPARE(p.chart->p_slider_axis_Min[index]->value(), 10.0);
        QCOMPARE(p.chart->YAxisAt(index)->max(), 100.0);
        QCOMPARE(p.chart->YAxisAt(index)->min(), 10.0);
    } else {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p.chart->axisMax[i], ProgramChart::axisRecord(i).defaultMax);
    }
}

void TestChartSetup::setAxisYRangeSetsDefault()
{
    ProgramChart p;
    CChart_Kst* c = p.chart;
    // Minimum first here. Besides the visible range, this call replaces the stored default that
    // AxisY_setDefault returns to.
    c->set_AxisY_range(0, 100, 1000);
    QCOMPARE(c->axisConfig[0].defaultMin, 100.0);
    QCOMPARE(c->axisConfig[0].defaultMax, 1000.0);
    QCOMPARE(c->YAxisAt(0)->min(), 100.0);
    QCOMPARE(c->YAxisAt(0)->max(), 1000.0);
    c->set_AxisY_range(0, 500, 400);   // min above max: ignored
    // Indexes past either end are ignored, and the function reports nothing back.
    c->set_AxisY_range(4, 0, 10);
    c->set_AxisY_range(-1, 0, 10);
    QCOMPARE(c->axisConfig[0].defaultMax, 1000.0);
    // A change made in the box moves the axis only. The default remains 1000.
    c->p_slider_axis_Max[0]->setValue(3000);
    c->AxisY_setDefault();
    // Back to 1000, the default set above, and not to the 2000 of the original record.
    QCOMPARE(c->YAxisAt(0)->max(), 1000.0);
    QCOMPARE(c->p_slider_axis_Max[0]->value(), 1000.0);
}

// Values from 1 to 4999 are taken as they are. Anything outside becomes 10 and does not leave the
// earlier setting in place.
void TestChartSetup::numPointRefresh_data()
{
    QTest::addColumn<int>("para");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0 << 10;
    QTest::newRow("-1") << -1 << 10;
    QTest::newRow("5000") << 5000 << 10;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("4999") << 4999 << 4999;
    QTest::newRow("20") << 20 << 20;
}

void TestChartSetup::numPointRefresh()
{
    QFETCH(int, para);
    ProgramChart p(nullptr, false);
    p.chart->set_numPointRefresh(para);
    QTEST(p.chart->numPointRefresh, "expected");
}

void TestChartSetup::spansBelowOneMsRefused()
{
    ProgramChart p(nullptr, false);
    CChart_Kst* c = p.chart;
    // Each bad value goes through all three entry points. The slot takes an int, hence the cast.
    for (qint64 bad : {qint64(0), qint64(-5)}) {
        c->setTimeAxis_showSpan(bad);
        c->setTimeAxis_recordSpan(bad);
        c->setXAxisRange_slot(int(bad));
    }
    QCOMPARE(c->showSpan, qint64(5000));
    QCOMPARE(c->recordSpan, qint64(10000));
    // One millisecond is the smallest span accepted. The spin box itself stops at 50, so a span
    // this short can only come from code.
    c->setTimeAxis_showSpan(1);
    c->setTimeAxis_recordSpan(1);
    QCOMPARE(c->showSpan, qint64(1));
    QCOMPARE(c->recordSpan, qint64(1));
    // The change reaches the span through the box's signal, without a direct call to a setter.
    c->spinBox_range->setValue(3000);
    QCOMPARE(c->showSpan, qint64(3000));
}

void TestChartSetup::languages()
{
    ProgramChart p;
    CChart_Kst* c = p.chart;
    c->set_language(LANGUAGE_ENGLISH);
    QCOMPARE(c->language, 1);
    const QStringList en{"SetPos", "ActPos", "Current/mA", "SensorValue", "Force/N"};
    const QStringList enTitles{"Pos", "Current（mA）", "Value（g）", "Force（N）"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(c->p_checkBox[i]->text(), en[i]);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(c->YAxisAt(i)->titleText(), enTitles[i]);
    QCOMPARE(c->spinBox_range->prefix(), QStringLiteral("X_axis length:"));
    QCOMPARE(c->spinBox_segments->prefix(), QStringLiteral("Num of segments:"));

    // Labels carry the value after a refresh, in the current language.
    p.feed(1700000000000LL, 12, 1000);
    // Twelve samples counted from 1000 end at 1011, and the label shows that last one with one
    // decimal, right-aligned to ten characters after the colon.
    QCOMPARE(c->p_checkBox[0]->text(), QStringLiteral("SetPos:    1011.0"));
    // Configuring a series while English reads the English name.
    const Series_Config r = ProgramChart::seriesRecord(2);
    c->setSeriesConfig(0, &r, false);
    QCOMPARE(c->p_checkBox[0]->text(), QStringLiteral("Current/mA"));
    const Series_Config first = ProgramChart::seriesRecord(0);
    // Gives index 0 its own record back, so that the list of Chinese names below fits again.
    c->setSeriesConfig(0, &first, false);

    // Switching writes the bare names, so a value that a refresh had appended is gone until the
    // next refresh.
    c->set_language(LANGUAGE_CHINESE);
    QCOMPARE(c->language, 0);
    const QStringList cn{"目标位置", "实际位置", "电流/mA", "传感器原始值", "受力值/N"};
    const QStringList cnTitles{"位置", "电流（mA）", "原始值（g）", "受力（N）"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(c->p_checkBox[i]->text(), cn[i]);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(c->YAxisAt(i)->titleText(), cnTitles[i]);
    QCOMPARE(c->spinBox_range->prefix(), QStringLiteral("时间轴范围:"));
    QCOMPARE(c->spinBox_segments->prefix(), QStringLiteral("分段数:"));
}

void TestChartSetup::invalidLanguageChangesNothing()
{
    ProgramChart p(nullptr, false);
    CChart_Kst* c = p.chart;
    c->set_language(LANGUAGE_ENGLISH);
    // The enum's two values are 0 and 1. The casts produce one just above and one just below.
    c->set_language(static_cast<LANGUAGE_SET>(2));
    // English was chosen first on purpose: a fallback to the default, Chinese, would be visible
    // here.
    QCOMPARE(c->language, 1);
    QCOMPARE(c->p_checkBox[0]->text(), QStringLiteral("SetPos"));
    QCOMPARE(c->spinBox_range->prefix(), QStringLiteral("X_axis length:"));
    c->set_language(static_cast<LANGUAGE_SET>(-1));
    QCOMPARE(c->language, 1);

    // Before show there are no spin boxes; the switch still names the series.
    SmallChart s(1, 1, true, true);
    const Series_Config r = ProgramChart::seriesRecord(0);
    s.chart->setSeriesConfig(0, &r, false);
    s.chart->set_language(LANGUAGE_ENGLISH);
    QCOMPARE(s.chart->p_checkBox[0]->text(), QStringLiteral("SetPos"));
}

void TestChartSetup::prefixesGoThroughTranslator()
{
    MarkingTranslator translator;
    // Installed before the chart is built, because the prefixes are looked up while show creates
    // the spin boxes.
    QCoreApplication::installTranslator(&translator);
    {
        ProgramChart p(nullptr, false);
        QCOMPARE(p.chart->spinBox_range->prefix(), QStringLiteral("<时间轴范围:>"));
        QCOMPARE(p.chart->spinBox_segments->prefix(), QStringLiteral("<分段数:>"));
        // A language switch looks the prefixes up again, under the English source text this time.
        p.chart->set_language(LANGUAGE_ENGLISH);
        QCOMPARE(p.chart->spinBox_range->prefix(), QStringLiteral("<X_axis length:>"));
        QCOMPARE(p.chart->spinBox_segments->prefix(), QStringLiteral("<Num of segments:>"));
        // Names and titles come from the records, not the translator.
        QCOMPARE(p.chart->p_checkBox[0]->text(), QStringLiteral("SetPos"));
    }
    // The chart's block has ended by now. Removing the translator keeps the marks out of the tests
    // that follow.
    QCoreApplication::removeTranslator(&translator);
}

void TestChartSetup::valueXAxis()
{
    SmallChart s(2, 1, false, true);
    CChart_Kst* c = s.chart;
    QVERIFY(c->valueAxisX && !c->timeAxisX);
    // One tick fewer than the time axis starts with.
    QCOMPARE(c->valueAxisX->tickCount(), 5);
    QVERIFY(c->valueAxisX->isGridLineVisible());
    QCOMPARE(c->valueAxisX->alignment(), Qt::AlignBottom);
    const Series_Config r = ProgramChart::seriesRecord(0);
    QVERIFY(c->setSeriesConfig(0, &r, false));
    QVERIFY(c->seriesAt(0)->attachedAxes().contains(c->valueAxisX));
    c->show();
    // On first show the scale 0 to 4096000 has a margin of 40000 at both ends: 4096000 + 40000 =
    // 4136000. Scroll and Reset later show it without the margin.
    QCOMPARE(c->valueAxisX->min(), -40000.0);
    QCOMPARE(c->valueAxisX->max(), 4136000.0);
    c->set_AxisX_range(0, 100);
    QCOMPARE(c->valueAxisX->min(), 0.0);
    QCOMPARE(c->valueAxisX->max(), 100.0);
    // Scroll and Reset on a value chart show the whole scale.
    c->slot_Scroll(10);
    QCOMPARE(c->valueAxisX->min(), 0.0);
    QCOMPARE(c->valueAxisX->max(), 4096000.0);
    // Moves away from the full scale first, so that the check after Reset can't pass by leftover
    // values.
    c->set_AxisX_range(5, 6);
    c->Reset();
    QCOMPARE(c->valueAxisX->max(), 4096000.0);
    // Pause, go and reset work without a time window.
    c->slot_pause();
    // Pausing must not depend on a time axis, whose pointer is null here.
    QVERIFY(!c->isRunning && c->button_go->isEnabled());
    c->slot_reset();
    c->slot_go();
    QVERIFY(c->isRunning);
}

void TestChartSetup::dateTimeXAxisIgnoresValueRange()
{
    ProgramChart p(nullptr, false);
    const QDateTime min = p.chart->timeAxisX->min();
    const QDateTime max = p.chart->timeAxisX->max();
    p.chart->set_AxisX_range(0, 100);
    // set_AxisX_range works on the value axis only. On a time chart it returns without touching
    // the window.
    QCOMPARE(p.chart->timeAxisX->min(), min);
    QCOMPARE(p.chart->timeAxisX->max(), max);
}

void TestChartSetup::segments()
{
    ProgramChart p(nullptr, false);
    p.chart->spinBox_segments->setValue(3);
    // A number of segments needs one tick more: 3 segments have 4 ticks and 10 have 11. The same
    // holds for the value axis below.
    QCOMPARE(p.chart->timeAxisX->tickCount(), 4);
    p.chart->setXAxisNumSegments_slot(10);
    QCOMPARE(p.chart->timeAxisX->tickCount(), 11);
    SmallChart s(1, 1, false, true);
    s.chart->setXAxisNumSegments_slot(2);
    QCOMPARE(s.chart->valueAxisX->tickCount(), 3);
}

// A zoom needs a drag to the right and downwards that is wide and high enough. 6 % in both
// directions counts, but 4 % in just one of them cancels it. Dragging up and left does not zoom.
void TestChartSetup::zoomGesture_data()
{
    QTest::addColumn<QPointF>("press");     // fractions of the plot area
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<bool>("zooms");
    QTest::newRow("10-60 across, 20-80 down") << QPointF(0.1, 0.2) << QPointF(0.6, 0.8) << true;
    QTest::newRow("4 % across") << QPointF(0.1, 0.2) << QPointF(0.14, 0.8) << false;
    QTest::newRow("4 % down") << QPointF(0.1, 0.2) << QPointF(0.6, 0.24) << false;
    QTest::newRow("6 % both") << QPointF(0.3, 0.3) << QPointF(0.36, 0.36) << true;
    QTest::newRow("up and left") << QPointF(0.6, 0.8) << QPointF(0.1, 0.2) << false;
    QTest::newRow("no move") << QPointF(0.5, 0.5) << QPointF(0.5, 0.5) << false;
}

void TestChartSetup::zoomGesture()
{
    QFETCH(QPointF, press);
    QFETCH(QPointF, release);
    QFETCH(bool, zooms);
    ProgramChart p;
    // The plot area gets its real size only once the window is laid out, and the positions below
    // are computed from it.
    QVERIFY(QTest::qWaitForWindowExposed(p.owner));
    ChartView* view = p.chart->chartView;
    const QRectF plot = view->chart()->plotArea();
    QVERIFY(plot.width() > 100 && plot.height() > 100);
    // Turns fractions of the plot area into pixels of the view, the reverse of what the view does
    // before it emits zoomChange.
    const auto at = [&](const QPointF& f) {
        return QPoint(qRound(plot.left() + f.x() * plot.width()),
                      qRound(plot.top() + f.y() * plot.height()));
    };
    QSignalSpy zoom(view, &ChartView::zoomChange);
    QSignalSpy move(view, &ChartView::move);
    const QDateTime start = p.chart->viewStart;

    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(press));
    QVERIFY(view->leftPressed);
    QTest::mouseMove(view->viewport(), at(release));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(release));
    QVERIFY(!view->leftPressed);
    // A left drag may zoom but must never be reported as a move as well.
    QCOMPARE(move.count(), 0);
    QCOMPARE(zoom.count(), zooms ? 1 : 0);
    if (!zooms) {
        QCOMPARE(p.chart->YAxisAt(0)->max(), 2000.0);
        return;
    }
    // Press and release are rounded to whole pixels, so a fraction may be off by about one and a
    // half pixels. For a plot 500 pixels wide that is 0.003.
    const double tolX = 1.5 / int(plot.width());
    const double tolY = 1.5 / int(plot.height());
    const QList<QVariant> args = zoom.first();
    QVERIFY(qAbs(args[0].toDouble() - press.x()) < tolX);
    QVERIFY(qAbs(args[1].toDouble() - press.y()) < tolY);
    QVERIFY(qAbs(args[2].toDouble() - release.x()) < tolX);
    QVERIFY(qAbs(args[3].toDouble() - release.y()) < tolY);
    // The view's request reached the chart.
    const double ay = args[1].toDouble();
    const double by = args[3].toDouble();
    // Fractions count from the top, while values grow upwards, hence 1 minus the fraction. A drag
    // from 0.2 to 0.8 on an axis of 0 to 2000 leaves about 400 to 1600.
    QCOMPARE(p.chart->YAxisAt(0)->max(), 2000 * (1 - ay));
    QCOMPARE(p.chart->YAxisAt(0)->min(), 2000 * (1 - by));
    // The press was 10 % in from the left edge, so the window must now begin later.
    QVERIFY(p.chart->viewStart > start);
}

void TestChartSetup::moveGesture()
{
    ProgramChart p;
    QVERIFY(QTest::qWaitForWindowExposed(p.owner));
    ChartView* view = p.chart->chartView;
    const QRectF plot = view->chart()->plotArea();
    const int W = int(plot.width());
    const int H = int(plot.height());
    QSignalSpy zoom(view, &ChartView::zoomChange);
    QSignalSpy move(view, &ChartView::move);
    const QPoint from(int(plot.left()) + W / 2, int(plot.top()) + H / 2);
    // A quarter of the width to the right and a tenth of the height up. Screen y grows downwards,
    // so the vertical part is negative.
    const QPoint to = from + QPoint(W / 4, -H / 10);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, from);
    QVERIFY(view->rightPressed);
    QCOMPARE(view->pressX, from.x());
    QCOMPARE(view->pressY, from.y());
    // No move event is sent in between: the view works from the press and release positions alone.
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, to);
    QVERIFY(!view->rightPressed);
    QCOMPARE(zoom.count(), 0);
    QCOMPARE(move.count(), 1);
    // The signal carries whole percentages, cut off towards zero. 150 of 600 pixels give 25, while
    // -40 of 405 give -9 and not -10.
    QCOMPARE(move.first()[0].toInt(), (to.x() - from.x()) * 100 / W);
    QCOMPARE(move.first()[1].toInt(), (to.y() - from.y()) * 100 / H);
    QVERIFY(move.first()[1].toInt() < 0);
    // Nothing else moves.
    QCOMPARE(p.chart->YAxisAt(0)->max(), 2000.0);

    // A middle button press is not a gesture.
    QTest::mousePress(view->viewport(), Qt::MiddleButton, {}, from);
    // Neither flag is set by the middle button, so its release finds no gesture to finish and the
    // count stays at one.
    QVERIFY(!view->leftPressed && !view->rightPressed);
    QTest::mouseRelease(view->viewport(), Qt::MiddleButton, {}, to);
    QCOMPARE(move.count(), 1);
}

void TestChartSetup::dragCursorIsViewportOnly()
{
    ProgramChart p;
    QVERIFY(QTest::qWaitForWindowExposed(p.owner));
    ChartView* view = p.chart->chartView;
    const QPoint pt = view->viewport()->rect().center();
    struct Case { Qt::MouseButton button; Qt::CursorShape shape; };
    // The shape tells the gestures apart: a cross for zooming and an open hand for moving.
    for (const Case& k : {Case{Qt::LeftButton, Qt::CrossCursor}, Case{Qt::RightButton, Qt::OpenHandCursor}}) {
        QTest::mousePress(view->viewport(), k.button, {}, pt);
        QCOMPARE(view->viewport()->cursor().shape(), k.shape);
        // The cursor belongs to the viewport alone. An override cursor would apply to the whole
        // application and need one restore for each time it was set.
        QVERIFY(!QApplication::overrideCursor());
        QTest::mouseRelease(view->viewport(), k.button, {}, pt + QPoint(3, 3));
        QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!QApplication::overrideCursor());
    }
    // Two presses before one release still end with the arrow.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, pt);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, pt);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, pt);
    // With a stack of override cursors, two presses and a single release would leave one behind.
    // Setting the viewport's shape has no such count.
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!QApplication::overrideCursor());
}

void TestChartSetup::deleteShowDetachesFrame()
{
    // Declared outside the block and cleared by Qt when the frame dies, so it can tell afterwards
    // whether the frame survived.
    QPointer<QFrame> frame;
    {
        ProgramChart p;
        frame = p.frame;
        QVERIFY(QTest::qWaitForWindowExposed(p.owner));
        const int points = p.chart->seriesAt(0)->count();
        p.chart->deleteShow();
        // Without a parent the frame is no longer deleted with the window, and whoever called
        // deleteShow is responsible for it.
        QVERIFY(!p.frame->parent());
        QVERIFY(!p.frame->isVisible());
        // The chart still keeps its pointer to the frame, so the frame must not be deleted behind
        // its back while the chart is in use.
        QCOMPARE(p.chart->frame, p.frame);
        QCOMPARE(p.chart->seriesAt(0)->count(), points);
        QVERIFY(p.chart->isRunning);
        // The chart still takes samples.
        p.feed(1700000000000LL, 12);
        QCOMPARE(p.chart->seriesAt(0)->count(), 12);
    }
    // The frame was not destroyed with its former parent.
    QVERIFY(frame);
    // Nothing owns the frame any more, so the test deletes it. Its widgets go with it.
    delete frame.data();
}

void TestChartSetup::destructionOrders()
{
    {   // chart first, never shown: the widgets stay with the frame, series and axes go
        SmallChart s(3, 2, true, true);
        QPointer<ChartView> view = s.chart->chartView;
        // A QChart owns only the series and axes added to it. These two were never added, so the
        // chart object has to delete them itself.
        QPointer<QLineSeries> loneSeries = s.chart->seriesAt(0);   // never configured
        QPointer<QValueAxis> loneAxis = s.chart->YAxisAt(1);
        YAxis_Config axis = ProgramChart::axisRecord(0);
        s.chart->setYAxisConfig(0, &axis);
        axis.side = 0;   // configured again off the chart: the chart gives it back
        // Removing an axis from a QChart hands the ownership back to the caller. From here this
        // axis too is the chart object's to delete.
        s.chart->setYAxisConfig(0, &axis);
        QPointer<QValueAxis> removedAxis = s.chart->YAxisAt(0);
        delete s.chart;
        QVERIFY(!loneSeries && !loneAxis && !removedAxis);
        // The view was created under the frame and therefore outlives the chart. It disappears
        // when the frame is deleted below.
        QVERIFY(view && s.frame->isAncestorOf(view));
        delete s.frame;
        QVERIFY(!view);
    }
    {   // frame first, then the chart
        ProgramChart p(nullptr, false);
        QPointer<ChartView> view = p.chart->chartView;
        delete p.frame;
        // Cleared so that the pointer doesn't dangle. The chart in p is then destroyed after its
        // widgets are already gone.
        p.frame = nullptr;
        QVERIFY(!view);
    }
    {   // chart first, frame stays usable
        ProgramChart p(nullptr, false);
        // A child may be deleted ahead of its parent. Qt unregisters it, so the owner doesn't
        // delete it a second time.
        delete p.chart;
        QVERIFY(p.frame->layout());
    }
    {   // without a frame the chart keeps its widgets itself
        QPointer<ChartView> view;
        {
            CChart_Kst noFrame(nullptr, nullptr, 2, 1, true, true);
            view = noFrame.chartView;
            // Even without a frame the view has a parent widget, which the chart keeps for itself.
            QVERIFY(view && view->parentWidget());
        }
        // That parent went with the chart and took the view along, so nothing is left behind when
        // no frame was given.
        QVERIFY(!view);
    }
}

QTEST_MAIN(TestChartSetup)
#include "tst_chart_setup.moc"
