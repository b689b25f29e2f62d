/*
 * A QObject rather than a widget, it keeps the chart, its controls, the configurations and the
 * view state together for up to 20 series. Samples enter through the Update slots, and one buffer
 * per series holds those waiting to be appended. Mouse zooming starts in ChartView, which reports
 * a drag as fractions of the plot area. Recording goes through a ChartRecorder that works by
 * reference on recordFile, recordDir and fileStart, so a change to one of these public members
 * also changes what the recorder does.
 */
#pragma once
// Live multi-series line chart that builds its controls into a frame supplied by the caller.

#include "ChartRecorder.h"
#include "kestro_global.h"
#include "LanguageSet.h"
#include "Series_Config.h"
#include "YAxis_Config.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QtCharts/QChartGlobal>

#include <functional>
#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QWidget;
class ChartView;

// The Qt Charts classes must be declared inside this namespace; declared outside, they would be
// different, global types. ChartView is a global class and stays above.
QT_CHARTS_BEGIN_NAMESPACE
class QChart;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;
QT_CHARTS_END_NAMESPACE

class BASECLASS_KESTRO_EXPORT CChart_Kst : public QObject
{
    Q_OBJECT
public:
    // Most series a chart holds.
    static constexpr int kMaxSeries = 20;
    // Most points a series keeps before a batch is appended.
    static constexpr int kMaxSeriesPoints = 5000;
    // Seconds of recording per file.
    static constexpr int kRecordFileSeconds = ChartRecorder::kFileSeconds;

    // One buffered sample: time in ms since the epoch and value.
    struct Sample
    {
        // Present epoch times in ms are around 1.7e12, too large for 32 bits. A double, such as
        // the x of a QPointF, still holds them exactly, as it does all integers up to 2^53.
        qint64 time = 0;
        double value = 0;
    };

    CChart_Kst(QObject* parent, QFrame* frame, int numSeries, int numYAxes, bool timeAxis,
               bool autoStart);
    // Defined out of line because QWidget is only forward-declared here, and the unique_ptr member
    // needs the complete type to delete it.
    ~CChart_Kst() override;

    void setTimeAxis_showSpan(qint64 ms);
    void setTimeAxis_recordSpan(qint64 ms);
    bool setSeriesConfig(int index, const Series_Config* config, bool useOpenGL);
    bool setYAxisConfig(int index, const YAxis_Config* config);
    QtCharts::QLineSeries* seriesAt(int index) const;
    QtCharts::QValueAxis* YAxisAt(int index) const;
    void show();
    void set_language(LANGUAGE_SET lang);
    void AxisY_setDefault();
    void AxisX_set();
    void set_AxisX_range(double min, double max);
    // Takes min before max, while set_YAxis_Range() and applyYRange() take max first. All are
    // doubles, so swapped arguments compile without an error.
    void set_AxisY_range(int index, double min, double max);

    // Seams for tests: the folder question of the record switch and the clock that names
    // and rotates the record files. Null restores the default.
    void setFolderProvider(std::function<QString(QWidget* parent)> provider);
    void setClock(std::function<QDateTime()> clock);

public slots:
    void deleteShow();
    void Update_serial_Slot(bool para_isUpdate, QList<int> para_index_list,
                            qlonglong para_timestamp, QList<double> para_data_list);
    void Update_data_Slot(qlonglong para_timestamp, QList<double> list);
    void Update_data_Slot(QList<QPointF> serialSet_list, QList<QPointF> serialAct_list);
    // A queued connection would carry only the pointer, so the list would have to live until the
    // slot has run.
    void Update_data_value_Slot(int index_Y, QList<QPointF>* list);
    void Reset();
    void checkbox_clicked();
    void chart_ReRecord();
    void slot_pause();
    void slot_go();
    void slot_reset();
    void slot_Scroll(int val);
    void on_p_slider_axis_Max_valueChange(double val);
    void on_p_slider_axis_Min_valueChange(double val);
    // ChartView::zoomChange carries the same four values, with y counted downwards from the top
    // edge. In an 800 x 400 plot, a drag from (200, 100) to (600, 300) gives 0.25, 0.25, 0.75,
    // 0.75.
    void chart_zoomChange_Slot(double A_x, double A_y, double B_x, double B_y);
    void checkbox_record_clicked();
    bool set_YAxis_Range(int YAxis_order, double max, double min);
    void set_numPointRefresh(int para);
    void setXAxisRange_slot(int para);
    void setXAxisNumSegments_slot(int para);

public:
    QObject* dialogParent = nullptr;
    QFrame* frame = nullptr;
    int numSeries = 0;
    int numYAxes = 0;
    bool timeAxis = true;
    bool autoStart = true;
    int language = LANGUAGE_CHINESE;
    bool isRunning = false;

    QtCharts::QChart* chart = nullptr;
    ChartView* chartView = nullptr;
    QtCharts::QDateTimeAxis* timeAxisX = nullptr;
    QtCharts::QValueAxis* valueAxisX = nullptr;
    QVector<QtCharts::QLineSeries*> p_series;
    QVector<Series_Config> seriesConfig;
    QVector<QCheckBox*> p_checkBox;
    QVector<QtCharts::QValueAxis*> p_axisY;
    QVector<YAxis_Config> axisConfig;
    QVector<double> axisMax;
    QVector<double> axisMin;
    QVector<QDoubleSpinBox*> p_slider_axis_Max;
    QVector<QDoubleSpinBox*> p_slider_axis_Min;
    QList<int> leftAxes;
    QList<int> rightAxes;

    QSpinBox* spinBox_range = nullptr;
    QSpinBox* spinBox_segments = nullptr;
    QPushButton* button_pause = nullptr;
    QPushButton* button_go = nullptr;
    QPushButton* button_reset = nullptr;
    QCheckBox* checkBox_record = nullptr;
    QScrollBar* scrollBar = nullptr;

    qint64 showSpan = 5000;
    qint64 recordSpan = 10000;
    int numPointRefresh = 5;
    // The array has a fixed size whatever numSeries is, so an index must stay within 0..19.
    QVector<Sample> dataBuffer[kMaxSeries];
    qint16 refreshCounter = 0;   // calls since this chart's last refresh

    QDateTime latestTime;
    QDateTime viewStart;
    QDateTime viewEnd;
    QDateTime dataFirst;
    QDateTime dataLast;
    // Rotation counts whole seconds from here: at 300 the file is kept, at 301 a new one is
    // opened. A failed open leaves the old value in place.
    QDateTime fileStart;
    qint64 hiddenBefore = 0;
    qint64 shownSpan = 0;
    qint64 hiddenAfter = 0;
    qint64 totalSpan = 0;

    // Its open state is the recording state, since ChartRecorder::isRecording() asks nothing else;
    // closing it ends the recording.
    QFile recordFile;
    // Read again at each rotation, so a change made while recording applies from the next file on.
    QString recordDir;

private:
    QString seriesName(int index) const;
    QString axisTitle(int index) const;
    void setLabelWithValue(int index, double value);
    void applyYRange(int index, double max, double min, double anchor);
    void drawYGridOnce();
    void bufferSample(int index, qint64 time, double value);
    void appendBuffered(qint64 newest, int keptPoints, bool ageCutsBatch);
    void setXWindow();
    void followLatest();
    void showLatest(const QVector<QVector<QPointF>>& next);
    void measureSpans();
    void measureDataRange(int minPoints);
    void connectScroll();
    void disconnectScroll();
    QDateTime now() const;
    void recordFailed();
    void showFileError();
    QWidget* dialogWidget() const;

    // Parent of the widgets when no frame was given.
    std::unique_ptr<QWidget> ownerWithoutFrame_;
    // When writeLine() or rotateIfDue() returns false, the file is already closed. writeLine()
    // does not compare its count with the list, so the caller must pass at least that many values.
    ChartRecorder recorder_{recordFile, recordDir, fileStart};
    std::function<QString(QWidget*)> folderProvider_;
    std::function<QDateTime()> clock_;
};
