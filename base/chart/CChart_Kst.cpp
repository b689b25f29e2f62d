#include "CChart_Kst.h"

#include "ChartView.h"
#include "FieldText.h"
#include "LaidOutWidgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>
#include <limits>

using namespace QtCharts;

namespace {

// Tick interval of a Y axis: a fifth of the range, at least 1.
void applyTickRule(QValueAxis* axis, double max, double min, double anchor)
{
    // A span of 100 gives an interval of 20 and a span of 3 gives 1. A zero or negative span also
    // gives 1, so the interval stays positive.
    const double d = max - min;
    axis->setTickInterval(d < 5 ? 1.0 : d / 5);
    axis->setTickAnchor(anchor);
}

const int kValueAxisScrollMax = 4096000;

} // namespace

CChart_Kst::CChart_Kst(QObject* parent, QFrame* frame_, int numSeries_, int numYAxes_,
                       bool timeAxis_, bool autoStart_)
    : QObject(parent),
      dialogParent(parent),
      frame(frame_),
      numSeries(qBound(0, numSeries_, kMaxSeries)),
      numYAxes(qMax(0, numYAxes_)),
      timeAxis(timeAxis_),
      autoStart(autoStart_)
{
    // Every widget belongs to the frame from the start (without a frame, to a holder of
    // ours) and stays hidden until show places it: a child shows with its frame otherwise.
    // Series and axes are ours until the chart takes them.
    if (!frame)
        ownerWithoutFrame_ = std::make_unique<QWidget>();
    QWidget* owner = frame ? static_cast<QWidget*>(frame) : ownerWithoutFrame_.get();
    chart = new QChart;

    seriesConfig.resize(numSeries);
    for (int i = 0; i < numSeries; ++i) {
        p_series.append(new QLineSeries(this));
        p_checkBox.append(new QCheckBox(owner));
        p_checkBox.last()->hide();
    }
    axisConfig.resize(numYAxes);
    axisMax.fill(0.0, numYAxes);
    axisMin.fill(0.0, numYAxes);
    for (int i = 0; i < numYAxes; ++i) {
        p_axisY.append(new QValueAxis(this));
        p_slider_axis_Max.append(new QDoubleSpinBox(owner));
        p_slider_axis_Min.append(new QDoubleSpinBox(owner));
        p_slider_axis_Max.last()->hide();
        p_slider_axis_Min.last()->hide();
        connect(p_slider_axis_Max.last(), qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &CChart_Kst::on_p_slider_axis_Max_valueChange);
        connect(p_slider_axis_Min.last(), qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &CChart_Kst::on_p_slider_axis_Min_valueChange);
    }

    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);

    if (timeAxis) {
        timeAxisX = new QDateTimeAxis;
        timeAxisX->setTickCount(6);
        timeAxisX->setGridLineVisible(true);
        timeAxisX->setMinorGridLineVisible(true);
        timeAxisX->setMinorGridLineColor(Qt::red);
        timeAxisX->setFormat(QStringLiteral("m:s-z"));
        timeAxisX->setLabelsAngle(0);
        timeAxisX->setLabelsFont(QFont(QStringLiteral("Alibaba Sans"), 8, 50, true));
        chart->addAxis(timeAxisX, Qt::AlignBottom);
    } else {
        valueAxisX = new QValueAxis;
        valueAxisX->setTickCount(5);
        valueAxisX->setGridLineVisible(true);
        chart->addAxis(valueAxisX, Qt::AlignBottom);
    }

    scrollBar = new QScrollBar(Qt::Horizontal, owner);
    scrollBar->hide();
    chartView = new ChartView(chart, owner);   // the view owns the chart
    chartView->hide();
    numPointRefresh = 5;
    showSpan = 5000;
}

CChart_Kst::~CChart_Kst()
{
    recorder_.stop();
}

void CChart_Kst::setFolderProvider(std::function<QString(QWidget*)> provider)
{
    folderProvider_ = std::move(provider);
}

void CChart_Kst::setClock(std::function<QDateTime()> clock)
{
    clock_ = std::move(clock);
}

QDateTime CChart_Kst::now() const
{
    return clock_ ? clock_() : QDateTime::currentDateTime();
}

QWidget* CChart_Kst::dialogWidget() const
{
    // Gives null when the parent object is not a widget; the dialogs then open without a parent.
    return qobject_cast<QWidget*>(dialogParent);
}

// ---- configuration ----

void CChart_Kst::setTimeAxis_showSpan(qint64 ms)
{
    if (ms < 1)
        return;
    showSpan = ms;
}

void CChart_Kst::setTimeAxis_recordSpan(qint64 ms)
{
    if (ms < 1)
        return;
    recordSpan = ms;
}

QString CChart_Kst::seriesName(int index) const
{
    const Series_Config& c = seriesConfig[index];
    return language == LANGUAGE_ENGLISH ? fieldText(c.nameEn)
                                        : fieldText(c.nameCn);
}

QString CChart_Kst::axisTitle(int index) const
{
    const YAxis_Config& c = axisConfig[index];
    return language == LANGUAGE_ENGLISH ? fieldText(c.titleEn)
                                        : fieldText(c.titleCn);
}

// The configuration is copied, so the pointer has to stay valid only during the call. Calling
// again for the same index restyles the series without adding it a second time.
bool CChart_Kst::setSeriesConfig(int index, const Series_Config* config, bool useOpenGL)
{
    if (index < 0 || index >= numSeries || !config)
        return false;
    seriesConfig[index] = *config;
    const Series_Config& c = seriesConfig[index];
    QLineSeries* series = p_series[index];
    QCheckBox* box = p_checkBox[index];

    box->setText(seriesName(index));
    QPen pen;
    pen.setColor(c.color);
    pen.setWidth(c.penWidth);
    series->setPen(pen);

    QPalette palette = box->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Button, QPalette::Base})
            palette.setBrush(group, role, QBrush(c.color));
    }
    box->setPalette(palette);

    // A series can be attached to an axis only after the chart has taken it, hence the order. Only
    // the X axis is attached here.
    if (!chart->series().contains(series)) {
        chart->addSeries(series);
        if (timeAxisX)
            series->attachAxis(timeAxisX);
        else
            series->attachAxis(valueAxisX);
    }
    series->setUseOpenGL(useOpenGL);
    // The box is connected through clicked, which setChecked does not emit, so the series'
    // visibility has to be set separately.
    box->setChecked(c.visible);
    series->setVisible(c.visible);
    return true;
}

// Returns true only if the axis went into the chart. With a side other than 1 or 2 it is
// configured and its range is set, but it stays outside the chart and the result is false.
bool CChart_Kst::setYAxisConfig(int index, const YAxis_Config* config)
{
    if (index < 0 || index >= numYAxes || !config)
        return false;
    axisConfig[index] = *config;
    const YAxis_Config& c = axisConfig[index];
    QValueAxis* axis = p_axisY[index];

    axis->setTitleText(axisTitle(index));
    axis->setLabelFormat(fieldText(c.labelFormat));
    axis->setTitleFont(QFont(QStringLiteral("Alibaba Sans"), 8, 70, false));
    axis->setLineVisible(true);
    axis->setLinePenColor(c.color);
    axis->setTitleBrush(QBrush(c.color));
    axis->setLabelsBrush(QBrush(c.color));
    axis->setLabelsAngle(270);
    axis->setLabelsFont(c.labelFont);

    // A new range can clamp the box's old value and emit valueChanged, which would move the axis
    // to a limit nobody asked for; the blocker prevents that.
    for (QDoubleSpinBox* box : {p_slider_axis_Max[index], p_slider_axis_Min[index]}) {
        const QSignalBlocker blocker(box);
        box->setFont(QFont(QStringLiteral("Alibaba Sans"), 8, 70, true));
        box->setRange(c.spinMin, c.spinMax);
        box->setSingleStep(c.spinStep);
    }
    applyYRange(index, c.defaultMax, c.defaultMin, c.defaultMax);

    // A second configuration of the same axis moves it instead of adding it twice.
    leftAxes.removeAll(index);
    rightAxes.removeAll(index);
    if (chart->axes().contains(axis)) {
        // Removing an axis also detaches it from its series, so they need attaching again after a
        // second configuration.
        chart->removeAxis(axis);
        axis->setParent(this);   // the chart gives a removed axis back
    }

    bool added = false;
    if (c.side == 1) {
        chart->addAxis(axis, Qt::AlignLeft);
        leftAxes.append(index);
        added = true;
    } else if (c.side == 2) {
        chart->addAxis(axis, Qt::AlignRight);
        rightAxes.append(index);
        added = true;
    }
    drawYGridOnce();
    return added;
}

// The Y axes keep Qt's fixed five ticks, so the grid lines of every axis fall on the same
// rows: the first axis in the chart draws them for all. Four coinciding antialiased grids
// cost a third of each paint and look the same.
void CChart_Kst::drawYGridOnce()
{
    bool drawn = false;
    for (int i = 0; i < numYAxes; ++i) {
        // The lowest index on either side draws the grid. The choice is made anew after each
        // configuration, because an axis may have joined or left the chart.
        const bool inChart = leftAxes.contains(i) || rightAxes.contains(i);
        p_axisY[i]->setGridLineVisible(inChart && !drawn);
        drawn = drawn || inChart;
    }
}

QLineSeries* CChart_Kst::seriesAt(int index) const
{
    return index >= 0 && index < numSeries ? p_series[index] : nullptr;
}

QValueAxis* CChart_Kst::YAxisAt(int index) const
{
    return index >= 0 && index < numYAxes ? p_axisY[index] : nullptr;
}

void CChart_Kst::set_numPointRefresh(int para)
{
    // Values outside 1 to 4999 are ignored. The upper limit keeps refreshCounter, a qint16, far
    // from overflowing.
    if (para >= 1 && para <= 4999)
        numPointRefresh = para;
}

// ---- layout ----

void CChart_Kst::show()
{
    // spinBox_range doubles as the mark that the layout exists, so a second call does nothing.
    if (!frame || spinBox_range)   // nothing to fill, or already filled
        return;

    for (int i = 0; i < numYAxes; ++i) {
        for (QDoubleSpinBox* box : {p_slider_axis_Max[i], p_slider_axis_Min[i]}) {
            box->setDecimals(0);
            box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            box->setMaximumSize(50, 20);
        }
    }

    auto* seriesColumn = new QVBoxLayout;
    for (QCheckBox* box : qAsConst(p_checkBox))
        seriesColumn->addWidget(box, 1);

    spinBox_range = new QSpinBox(frame);
    spinBox_range->setPrefix(tr("时间轴范围:"));
    spinBox_range->setSuffix(QStringLiteral("ms"));
    spinBox_range->setRange(50, 60000);
    // The box is not connected yet, so clamping here leaves showSpan alone: a span of 120000 shows
    // as 60000 but stays in force until the box is changed.
    spinBox_range->setValue(int(qBound<qint64>(50, showSpan, 60000)));
    spinBox_segments = new QSpinBox(frame);
    spinBox_segments->setRange(1, 10);
    spinBox_segments->setPrefix(tr("分段数:"));
    spinBox_segments->setValue(5);

    checkBox_record = new QCheckBox(frame);
    checkBox_record->setIcon(QIcon(QStringLiteral(":/image/record.png")));
    button_pause = new QPushButton(frame);
    button_pause->setIcon(QIcon(QStringLiteral(":/image/pause.png")));
    button_go = new QPushButton(frame);
    button_go->setIcon(QIcon(QStringLiteral(":/image/start.png")));
    button_reset = new QPushButton(frame);
    button_reset->setIcon(QIcon(QStringLiteral(":/image/reset.png")));

    auto* topRow = new QHBoxLayout;
    // Left axes are walked backwards: if axes 0 and 1 were added in that order, their boxes stand
    // as 1, 0, with the first one nearest the middle. The bottom row uses the same order, so
    // maximum and minimum boxes correspond.
    for (int k = leftAxes.size() - 1; k >= 0; --k)
        topRow->addWidget(p_slider_axis_Max[leftAxes[k]], 1);
    for (QWidget* w : std::initializer_list<QWidget*>{button_pause, button_go, button_reset,
                                                      spinBox_range, spinBox_segments,
                                                      checkBox_record})
        topRow->addWidget(w, 4);
    for (int index : qAsConst(rightAxes))
        topRow->addWidget(p_slider_axis_Max[index], 1);

    auto* bottomRow = new QHBoxLayout;
    for (int k = leftAxes.size() - 1; k >= 0; --k)
        bottomRow->addWidget(p_slider_axis_Min[leftAxes[k]], 1);
    bottomRow->addWidget(scrollBar, 20);
    for (int index : qAsConst(rightAxes))
        bottomRow->addWidget(p_slider_axis_Min[index], 1);

    chartView->setRenderHint(QPainter::Antialiasing);
    topRow->setSizeConstraint(QLayout::SetFixedSize);
    bottomRow->setSizeConstraint(QLayout::SetFixedSize);
    scrollBar->setEnabled(true);

    // The buttons mirror isRunning: exactly one of go and pause is enabled. The scroll bar has no
    // connection to slot_Scroll yet; slot_pause makes it.
    isRunning = autoStart;
    button_go->setEnabled(!autoStart);
    button_pause->setEnabled(autoStart);

    connect(chartView, &ChartView::zoomChange, this, &CChart_Kst::chart_zoomChange_Slot);
    connect(button_go, &QPushButton::clicked, this, &CChart_Kst::slot_go);
    connect(button_pause, &QPushButton::clicked, this, &CChart_Kst::slot_pause);
    connect(button_reset, &QPushButton::clicked, this, &CChart_Kst::slot_reset);
    connect(spinBox_range, qOverload<int>(&QSpinBox::valueChanged), this,
            &CChart_Kst::setXAxisRange_slot);
    connect(spinBox_segments, qOverload<int>(&QSpinBox::valueChanged), this,
            &CChart_Kst::setXAxisNumSegments_slot);
    for (QCheckBox* box : qAsConst(p_checkBox))
        connect(box, &QCheckBox::clicked, this, &CChart_Kst::checkbox_clicked);
    // clicked rather than toggled: the program unticks this box itself after a cancel or a
    // failure, and that must not run the slot again.
    connect(checkBox_record, &QCheckBox::clicked, this, &CChart_Kst::checkbox_record_clicked);

    // Empties all series, so points appended before show are not kept.
    chart_ReRecord();

    auto* rightColumn = new QVBoxLayout;
    rightColumn->addLayout(topRow, 2);
    rightColumn->addWidget(chartView, 50);
    rightColumn->addLayout(bottomRow, 2);
    auto* mainLayout = new QHBoxLayout;
    mainLayout->addLayout(seriesColumn, 1);
    mainLayout->addLayout(rightColumn, 6);

    // Leaves a margin of 40000 on both sides of the range 0 to 4096000 that Reset sets.
    if (valueAxisX)
        valueAxisX->setRange(-40000, 4136000);

    frame->setLayout(mainLayout);
    // What the layout placed shows (the boxes of axes outside the chart stay hidden), and
    // the keyboard focus follows the layout, whatever order the widgets were made in.
    const QList<QWidget*> placed = laidOutWidgets(mainLayout);
    for (int i = 0; i < placed.size(); ++i) {
        placed[i]->show();
        if (i > 0)
            QWidget::setTabOrder(placed[i - 1], placed[i]);
    }
    frame->show();
}

void CChart_Kst::set_language(LANGUAGE_SET lang)
{
    if (lang != LANGUAGE_CHINESE && lang != LANGUAGE_ENGLISH)
        return;
    language = lang;
    // This writes the bare names; a value that setLabelWithValue had appended is gone until the
    // next refresh writes it again.
    for (int i = 0; i < numSeries; ++i)
        p_checkBox[i]->setText(seriesName(i));
    for (int i = 0; i < numYAxes; ++i)
        p_axisY[i]->setTitleText(axisTitle(i));
    if (spinBox_range)
        spinBox_range->setPrefix(lang == LANGUAGE_ENGLISH ? tr("X_axis length:") : tr("时间轴范围:"));
    if (spinBox_segments)
        spinBox_segments->setPrefix(lang == LANGUAGE_ENGLISH ? tr("Num of segments:") : tr("分段数:"));
}

void CChart_Kst::deleteShow()
{
    // The frame is hidden and detached, not deleted, and its former parent no longer deletes it
    // either.
    if (frame)
        frame->setParent(nullptr);
}

// ---- Y axes ----

// Sets one Y axis straight away; the spin boxes follow without echoing back.
void CChart_Kst::applyYRange(int index, double max, double min, double anchor)
{
    axisMax[index] = max;
    axisMin[index] = min;
    {
        // Boxes round and clamp what they are given. Without the blockers their slots would write
        // those altered values back to axisMax and axisMin and so to the axis.
        const QSignalBlocker blockMax(p_slider_axis_Max[index]);
        const QSignalBlocker blockMin(p_slider_axis_Min[index]);
        p_slider_axis_Max[index]->setValue(max);
        p_slider_axis_Min[index]->setValue(min);
    }
    p_axisY[index]->setRange(min, max);
    applyTickRule(p_axisY[index], max, min, anchor);
}

void CChart_Kst::on_p_slider_axis_Max_valueChange(double val)
{
    // sender() is null in a direct call; the index is then -1 and nothing changes.
    const int i = p_slider_axis_Max.indexOf(qobject_cast<QDoubleSpinBox*>(sender()));
    if (i < 0)
        return;
    axisMax[i] = val;
    p_axisY[i]->setRange(axisMin[i], val);
    applyTickRule(p_axisY[i], val, axisMin[i], val);
}

void CChart_Kst::on_p_slider_axis_Min_valueChange(double val)
{
    const int i = p_slider_axis_Min.indexOf(qobject_cast<QDoubleSpinBox*>(sender()));
    if (i < 0)
        return;
    axisMin[i] = val;
    p_axisY[i]->setRange(val, axisMax[i]);
    applyTickRule(p_axisY[i], axisMax[i], val, val);
}

bool CChart_Kst::set_YAxis_Range(int YAxis_order, double max, double min)
{
    if (YAxis_order < 0 || YAxis_order >= numYAxes)
        return false;
    // The axis follows through the boxes' valueChanged, maximum first. Going from 0..10 to 20..30
    // it passes through 0..30, then the new minimum completes it. The axis gets the values as the
    // boxes accept them, and a box whose value stays the same emits nothing.
    axisMax[YAxis_order] = max;
    p_slider_axis_Max[YAxis_order]->setValue(max);
    axisMin[YAxis_order] = min;
    p_slider_axis_Min[YAxis_order]->setValue(min);
    return true;
}

void CChart_Kst::set_AxisY_range(int index, double min, double max)
{
    if (index < 0 || index >= numYAxes || min > max)
        return;
    // Kept as defaults too, so a later AxisY_setDefault returns to this range. Note the argument
    // order: minimum first here, maximum first in set_YAxis_Range.
    axisConfig[index].defaultMax = max;
    axisConfig[index].defaultMin = min;
    set_YAxis_Range(index, max, min);
}

void CChart_Kst::AxisY_setDefault()
{
    for (int i = 0; i < numYAxes; ++i)
        applyYRange(i, axisConfig[i].defaultMax, axisConfig[i].defaultMin, axisConfig[i].defaultMax);
}

// ---- X axis ----

void CChart_Kst::set_AxisX_range(double min, double max)
{
    if (!valueAxisX)
        return;
    valueAxisX->setMin(min);
    valueAxisX->setMax(max);
}

void CChart_Kst::setXAxisRange_slot(int para)
{
    if (para < 1)
        return;
    // The visible window does not change at once; the new length counts when the window is next
    // placed, for example by the next refresh.
    showSpan = para;
}

void CChart_Kst::setXAxisNumSegments_slot(int para)
{
    // n segments need n + 1 ticks, so 5 segments give 6.
    if (timeAxisX)
        timeAxisX->setTickCount(para + 1);
    if (valueAxisX)
        valueAxisX->setTickCount(para + 1);
}

void CChart_Kst::setXWindow()
{
    // Until both ends have been set they are invalid times and the axis keeps its own range.
    if (timeAxisX && viewStart.isValid() && viewEnd.isValid())
        timeAxisX->setRange(viewStart, viewEnd);
}

// The window of showSpan ms that ends at the newest displayed sample.
void CChart_Kst::followLatest()
{
    viewEnd = latestTime;
    viewStart = latestTime.addMSecs(-showSpan);
    setXWindow();
}

// Hands every series its new points, one list each, and moves the window to the newest
// sample. Qt Charts lays a series out again whenever its points or the X range change, so
// the window moves while the series are empty: each is laid out once, with its points.
void CChart_Kst::showLatest(const QVector<QVector<QPointF>>& next)
{
    if (timeAxis) {
        for (QLineSeries* series : qAsConst(p_series))
            series->clear();
        followLatest();
    }
    for (int i = 0; i < numSeries; ++i)
        p_series[i]->replace(next[i]);
}

// The scroll model's spans from the data range and the window.
void CChart_Kst::measureSpans()
{
    // Data from 0 to 10000 ms with a window from 6000 to 8000 gives 6000 hidden before, 2000 shown
    // and 2000 hidden after. The sum is always the data's own length; a part turns negative where
    // the window reaches beyond the data.
    hiddenBefore = dataFirst.msecsTo(viewStart);
    shownSpan = viewStart.msecsTo(viewEnd);
    hiddenAfter = viewEnd.msecsTo(dataLast);
    totalSpan = hiddenBefore + shownSpan + hiddenAfter;
}

void CChart_Kst::checkbox_clicked()
{
    auto* box = qobject_cast<QCheckBox*>(sender());
    const int i = p_checkBox.indexOf(box);
    if (i < 0)
        return;
    // Only the drawing is switched; a hidden series goes on collecting samples.
    p_series[i]->setVisible(box->isChecked());
}

// ---- feed ----

void CChart_Kst::setLabelWithValue(int index, double value)
{
    // The value is padded to ten characters with one decimal, so 12.34 becomes 12.3 after six
    // spaces.
    p_checkBox[index]->setText(seriesName(index) + QStringLiteral(":%1").arg(value, 10, 'f', 1));
}

// Buffers one sample of a series; the buffer keeps its newest numPointRefresh + 10.
void CChart_Kst::bufferSample(int index, qint64 time, double value)
{
    QVector<Sample>& buffer = dataBuffer[index];
    buffer.append({time, value});
    // Update_data_Slot refreshes after numPointRefresh + 2 samples, so this cap loses none of them
    // while the chart runs. While it is paused the oldest drop out and the newest wait for the
    // next refresh.
    const int cap = numPointRefresh + 10;
    if (buffer.size() > cap)
        buffer.remove(0, buffer.size() - cap);
}

// Appends every series' buffered samples to its points and shows them up to `newest`
// (ms). Points older than recordSpan before `newest` go: of the points shown only, or,
// with `ageCutsBatch`, of the batch too. Of the points shown, at most `keptPoints` stay.
void CChart_Kst::appendBuffered(qint64 newest, int keptPoints, bool ageCutsBatch)
{
    latestTime = QDateTime::fromMSecsSinceEpoch(newest);
    const qint64 oldest = newest - recordSpan;
    QVector<QVector<QPointF>> next(numSeries);
    for (int i = 0; i < numSeries; ++i) {
        QVector<Sample>& buffer = dataBuffer[i];
        QVector<QPointF>& points = next[i];
        points = p_series[i]->pointsVector();
        const int shown = points.size();
        points.reserve(shown + buffer.size());
        for (const Sample& s : qAsConst(buffer))
            points.append(QPointF(double(s.time), s.value));
        buffer.clear();
        const int aged = ageCutsBatch ? points.size() : shown;
        int first = 0;
        while (first < aged && qint64(points[first].x()) < oldest)
            ++first;
        first = qMax(first, shown - keptPoints);
        if (first > 0)
            points.remove(0, first);
    }
    showLatest(next);
}

void CChart_Kst::Update_data_Slot(qlonglong para_timestamp, QList<double> list)
{
    if (numSeries == 0 || list.size() < numSeries)
        return;
    for (int i = 0; i < numSeries; ++i)
        bufferSample(i, para_timestamp, list[i]);

    const qint16 old = refreshCounter;
    refreshCounter = qint16(old + 1);
    if (old > numPointRefresh) {
        refreshCounter = 0;
        for (int i = 0; i < numSeries; ++i)
            setLabelWithValue(i, list[i]);

        // The batch is appended as it stands, behind at most kMaxSeriesPoints of the
        // points shown.
        if (isRunning)
            appendBuffered(para_timestamp, kMaxSeriesPoints, false);
    }

    if (!recorder_.isRecording())
        return;
    if (!recorder_.writeLine(list, numSeries) || !recorder_.rotateIfDue(now()))
        recordFailed();
}

void CChart_Kst::Update_serial_Slot(bool para_isUpdate, QList<int> para_index_list,
                                    qlonglong para_timestamp, QList<double> para_data_list)
{
    if (para_index_list.size() != para_data_list.size())
        return;
    for (int j = 0; j < para_index_list.size(); ++j) {
        const int index = para_index_list[j];
        if (index >= 0 && index < numSeries)
            bufferSample(index, para_timestamp, para_data_list[j]);
    }
    if (!isRunning || !para_isUpdate)
        return;
    for (int i = 0; i < numSeries; ++i) {
        if (!dataBuffer[i].isEmpty())
            setLabelWithValue(i, dataBuffer[i].last().value);
    }
    // Every point is kept, and the age limit covers the batch as well.
    appendBuffered(para_timestamp, std::numeric_limits<int>::max(), true);
}

void CChart_Kst::Update_data_Slot(QList<QPointF> serialSet_list, QList<QPointF> serialAct_list)
{
    // This overload appends finished points straight to the first two series. It uses no buffer,
    // moves no window and records nothing.
    if (!isRunning)
        return;
    if (numSeries > 0)
        p_series[0]->append(serialSet_list);
    if (numSeries > 1)
        p_series[1]->append(serialAct_list);
}

void CChart_Kst::Update_data_value_Slot(int index_Y, QList<QPointF>* list)
{
    if (!list || index_Y < 0 || index_Y >= numSeries)
        return;
    // The list is only read and stays the caller's. Pausing does not hold these points back.
    p_series[index_Y]->append(*list);
}

// ---- window ----

void CChart_Kst::chart_ReRecord()
{
    if (timeAxis) {
        latestTime = now();
        followLatest();
        // While paused the bar is connected: a value it changes to moves the window on.
        scrollBar->setRange(0, 0);
        scrollBar->setValue(0);
        // The bar works in thousandths: a page of 1000 with an empty range means that everything
        // is in view.
        scrollBar->setPageStep(1000);
    }
    for (QLineSeries* series : qAsConst(p_series))
        series->clear();
}

void CChart_Kst::Reset()
{
    AxisY_setDefault();
    // On a time axis this applies the stored window again without moving it to newer data.
    if (timeAxis)
        setXWindow();
    else
        valueAxisX->setRange(0, kValueAxisScrollMax);
}

void CChart_Kst::measureDataRange(int minPoints)
{
    // The first series stands for all of them. With too few points the previously measured range
    // stays; the test for zero protects at(0) even when minPoints is 0.
    if (numSeries == 0 || p_series[0]->count() < minPoints || p_series[0]->count() == 0)
        return;
    const QLineSeries* first = p_series[0];
    dataFirst = QDateTime::fromMSecsSinceEpoch(qint64(first->at(0).x()));
    dataLast = QDateTime::fromMSecsSinceEpoch(qint64(first->at(first->count() - 1).x()));
}

void CChart_Kst::AxisX_set()
{
    if (!timeAxis)
        return;
    measureSpans();

    qint64 page = 1000;
    qint64 maximum = 0;
    // Data of 10000 ms with a window of 2000 ms gives a page of 200 and a maximum of 800. A window
    // longer than the data, say 5000 over 3000, gives 1666 and -666, and Qt then allows only the
    // value 0.
    if (totalSpan != 0) {
        page = shownSpan * 1000 / totalSpan;
        maximum = 1000 - page;
    }
    scrollBar->setPageStep(int(page));
    scrollBar->setRange(0, int(maximum));
    const qint64 hidden = hiddenBefore + hiddenAfter;
    // The value is the share of the hidden time that lies before the window: with 6000 ms before
    // and 2000 after, 800 * 6000 / 8000 = 600. It is set after the range because the bar clamps it
    // to that.
    scrollBar->setValue(hidden != 0 ? int(maximum * hiddenBefore / hidden) : int(maximum));
}

void CChart_Kst::connectScroll()
{
    // The unique connection keeps a repeated pause from running the slot twice for one movement.
    connect(scrollBar, &QScrollBar::valueChanged, this, &CChart_Kst::slot_Scroll,
            Qt::UniqueConnection);
}

void CChart_Kst::disconnectScroll()
{
    disconnect(scrollBar, &QScrollBar::valueChanged, this, &CChart_Kst::slot_Scroll);
}

void CChart_Kst::slot_Scroll(int val)
{
    if (!timeAxis) {
        valueAxisX->setRange(0, kValueAxisScrollMax);
        return;
    }
    // Measured afresh on each movement, because a zoom may have changed the window since the bar
    // was set.
    measureSpans();

    const qint64 hidden = hiddenBefore + hiddenAfter;
    if (hidden < 1000 || totalSpan == 0)
        return;
    // The inverse of AxisX_set. With 2000 of 10000 ms shown the scale is 800; a value of 300 puts
    // 8000 * 300 / 800 = 3000 ms before the window and 5000 after, so it runs from 3000 to 5000
    // and keeps its length.
    const qint64 scale = 1000 - shownSpan * 1000 / totalSpan;
    if (scale == 0)
        return;
    hiddenBefore = hidden * val / scale;
    hiddenAfter = hidden - hiddenBefore;
    viewStart = dataFirst.addMSecs(hiddenBefore);
    viewEnd = dataLast.addMSecs(-hiddenAfter);
    setXWindow();
}

void CChart_Kst::slot_pause()
{
    // Cleared first, so that no later refresh moves the window while it is being scrolled.
    isRunning = false;
    if (timeAxis) {
        if (numSeries > 0 && p_series[0]->count() > 1) {
            measureDataRange(2);
            // Only data longer than the span moves the window to end at the last point. Shorter
            // data fits already and the window stays where it was.
            if (showSpan < dataFirst.msecsTo(dataLast)) {
                viewEnd = dataLast;
                viewStart = dataLast.addMSecs(-showSpan);
                setXWindow();
            }
        }
        // The bar is set before it is connected; otherwise its new value would go through
        // slot_Scroll and shift the window by rounding.
        AxisX_set();
        connectScroll();
    }
    scrollBar->setEnabled(true);
    if (button_go)
        button_go->setEnabled(true);
    if (button_pause)
        button_pause->setEnabled(false);
}

void CChart_Kst::slot_go()
{
    if (timeAxis) {
        // Disconnected before anything else, so the bar can no longer move a window that is
        // following the newest sample. Samples buffered during the pause appear with the next
        // refresh.
        disconnectScroll();
        measureDataRange(2);
        followLatest();
    }
    scrollBar->setEnabled(false);
    if (button_go)
        button_go->setEnabled(false);
    if (button_pause)
        button_pause->setEnabled(true);
    isRunning = true;
}

void CChart_Kst::slot_reset()
{
    AxisY_setDefault();
    if (!timeAxis)
        return;
    if (isRunning) {
        measureDataRange(1);
        followLatest();
        return;
    }
    // Paused: widen the window to five lengths, clipped to the kept data.
    if (dataFirst.isValid() && dataLast.isValid() && viewStart.isValid() && viewEnd.isValid()) {
        // With a window from 8000 to 10000 ms, s is 2000 and b is 8000, so the new one runs from
        // 4000 to 14000. If the data ends at 12000 it stops there. Repeated resets widen it until
        // all the data shows.
        const qint64 s = viewStart.msecsTo(viewEnd);
        const qint64 b = dataFirst.msecsTo(viewStart);
        const qint64 total = dataFirst.msecsTo(dataLast);
        const QDateTime first = dataFirst;
        viewStart = first.addMSecs(qMax<qint64>(b - 2 * s, 0));
        viewEnd = first.addMSecs(qMin<qint64>(b + 3 * s, total));
        setXWindow();
    }
    // AxisX_set changes the bar's value, which would otherwise come back through slot_Scroll and
    // move the window just chosen.
    disconnectScroll();
    AxisX_set();
    connectScroll();
}

void CChart_Kst::chart_zoomChange_Slot(double A_x, double A_y, double B_x, double B_y)
{
    qDebug("entered the slot");
    // An infinite or undefined fraction would spoil the axis limits and cannot be converted to
    // whole milliseconds below.
    if (!std::isfinite(A_x) || !std::isfinite(A_y) || !std::isfinite(B_x) || !std::isfinite(B_y))
        return;
    for (int i = 0; i < numYAxes; ++i) {
        const double d = axisMax[i] - axisMin[i];
        // The coordinates are fractions of the visible area, with y counted from the top. On an
        // axis from 0 to 100, A_y 0.2 and B_y 0.6 give a maximum of 80 and a minimum of 40.
        const double newMax = axisMin[i] + d * (1 - A_y);
        const double newMin = axisMin[i] + d * (1 - B_y);
        applyYRange(i, newMax, newMin, newMax);
    }
    if (timeAxis && viewStart.isValid() && viewEnd.isValid()) {
        const double s = double(viewStart.msecsTo(viewEnd));
        // Both ends are counted from the old start: 0.2 and 0.6 of a 5000 ms window give start +
        // 1000 and start + 3000. In a running chart the next refresh replaces this window, while
        // the Y zoom stays.
        const QDateTime start = viewStart;
        viewEnd = start.addMSecs(qint64(B_x * s));
        viewStart = start.addMSecs(qint64(A_x * s));
        setXWindow();
    }
}

// ---- record files ----

void CChart_Kst::checkbox_record_clicked()
{
    if (!checkBox_record)
        return;
    recorder_.stop();
    if (!checkBox_record->isChecked())
        return;

    const QString dir = folderProvider_
        ? folderProvider_(dialogWidget())
        : QFileDialog::getExistingDirectory(dialogWidget(), QStringLiteral("请选择数据存储路径..."),
                                            QStringLiteral("./"), QFileDialog::ShowDirsOnly);
    if (dir.isEmpty()) {
        checkBox_record->setChecked(false);
        return;
    }
    if (!recorder_.start(dir, now())) {
        checkBox_record->setChecked(false);
        showFileError();
    }
}

// The file is closed before the box shows, so samples that arrive meanwhile write nothing.
void CChart_Kst::recordFailed()
{
    recorder_.stop();
    if (checkBox_record)
        checkBox_record->setChecked(false);
    showFileError();
}

void CChart_Kst::showFileError()
{
    QMessageBox::warning(dialogWidget(), QStringLiteral("error"), QStringLiteral("open file failure!"));
}
