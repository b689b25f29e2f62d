// Start-up of the program: what the constructor's order leaves behind, the threads, the
// connections by signature text, and samples reaching the chart across threads.

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QListView>
#include <QThread>
#include <QTimer>
#include <QtCharts/QLineSeries>
#include <QtTest>

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "ProgramFixture.h"
#include "ProgramLanguage.h"
#include "SignatureConnection.h"
#include "mainwindow.h"
#include "mytimer.h"

class TestProgramStartup : public QObject
{
    Q_OBJECT
private slots:
    void noSignatureConnectionFails();
    void strokeListAndStroke();
    void controlRanges();
    void outputBoxAboveTheSliderRange();
    void threadsAndTimers();
    void initialMembers();
    void samplesReachTheChartAcrossThreads();
};

void TestProgramStartup::noSignatureConnectionFails()
{
    SignatureConnection::resetFailureCount();
    ProgramFixture f;
    QCOMPARE(SignatureConnection::failureCount(), 0);
}

void TestProgramStartup::strokeListAndStroke()
{
    ProgramFixture f;
    auto* stroke = f.widget<QComboBox>("comboBox_strockSelect");
    QVERIFY(stroke);
    QStringList entries;
    for (int i = 0; i < stroke->count(); ++i)
        entries << stroke->itemText(i);
    QCOMPARE(entries, (QStringList{"", "10mm", "5mm", "16mm", "30mm", "40mm", "50mm"}));
    QCOMPARE(stroke->currentIndex(), 0);
    // Filling the empty list selected the empty entry: 0 mm over the drive's own 50.
    QCOMPARE(f.window->drive->strokeMm.load(), 0.0);
}

void TestProgramStartup::controlRanges()
{
    ProgramFixture f;
    struct Range { const char* name; int min; int max; };
    for (const Range& r : {Range{"spinBox_Pos", 0, 2000}, Range{"spinBox_Out_P", 0, 2000},
                           Range{"spinBox_Out_N", 0, 2000}}) {
        auto* box = f.widget<QSpinBox>(r.name);
        QVERIFY2(box, r.name);
        QCOMPARE(box->minimum(), r.min);
        QCOMPARE(box->maximum(), r.max);
        QCOMPARE(box->singleStep(), 1);
        QCOMPARE(box->value(), 0);
    }
    for (const Range& r : {Range{"Slider_Pos", 0, 2000}, Range{"Slider_Out_P", 0, 1000},
                           Range{"Slider_Out_N", 0, 1000}}) {
        auto* slider = f.widget<QSlider>(r.name);
        QVERIFY2(slider, r.name);
        QCOMPARE(slider->minimum(), r.min);
        QCOMPARE(slider->maximum(), r.max);
        QCOMPARE(slider->value(), 0);
    }
}

void TestProgramStartup::outputBoxAboveTheSliderRange()
{
    ProgramFixture f;
    auto* box = f.widget<QSpinBox>("spinBox_Out_P");
    auto* slider = f.widget<QSlider>("Slider_Out_P");
    // Connected after the window's own connections, so each emission reaches the spy
    // after the output handler: the order here is the order of the handler's calls.
    QSignalSpy values(box, qOverload<int>(&QSpinBox::valueChanged));
    box->setValue(1500);
    QCOMPARE(values.count(), 2);
    QCOMPARE(values.at(0).at(0).toInt(), 1000);
    QCOMPARE(values.at(1).at(0).toInt(), 1500);
    QCOMPARE(box->value(), 1000);
    QCOMPARE(slider->value(), 1000);
}

void TestProgramStartup::threadsAndTimers()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    QVERIFY(w->deviceThread->isRunning());
    QVERIFY(w->pacerThread->isRunning());
    QVERIFY(w->deviceThread != w->pacerThread);
    QCOMPARE(w->codec->thread(), w->deviceThread);
    QCOMPARE(w->drive->thread(), w->deviceThread);
    QCOMPARE(w->pacer->thread(), w->pacerThread);
    QCOMPARE(w->pacer->tickTimer->thread(), w->pacerThread);
    QCOMPARE(w->pacer->owner, w);
    QCOMPARE(f.pacerPeriod(), 10); // read in the pacer's thread, which owns it
    QVERIFY(w->refreshTimer);
    QVERIFY(w->refreshTimer->isActive());
    QCOMPARE(w->refreshTimer->interval(), 500);
    QCOMPARE(w->refreshTimer->timerType(), Qt::VeryCoarseTimer);
    QCOMPARE(w->refreshTimer->parent(), w);
    // The pacer ticks in its own thread and its requests reach the drive object in the
    // device thread (which counts each as unanswered while no port is open).
    QVERIFY(f.waitUntil([&] { return w->drive->missedReplies > 2000; }));
}

void TestProgramStartup::initialMembers()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    QCOMPARE(Language_set, 0);
    QCOMPARE(w->patternRunning.load(), quint16(0));
    QCOMPARE(w->currentRow, 0);
    QVERIFY(w->deviceModel);
    QCOMPARE(w->deviceModel->rowCount(), 0);
    QCOMPARE(w->deviceModel->parent(), w);
    QCOMPARE(f.widget<QListView>("listView")->model(), w->deviceModel);
    QCOMPARE(w->helpWindow, nullptr);
    QCOMPARE(w->codec->lastSerialError.load(), SERIAL_NOT_OPENED);
    QVERIFY(!w->codec->connected);
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestro机器人_RV伺服电缸"));
    auto* logo = f.widget<QLabel>("label_logo");
    QVERIFY(!logo->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(logo->hasScaledContents());
    QCOMPARE(f.widget<QLabel>("label_ProductInfo")->styleSheet(),
             QStringLiteral("QLabel{font-size:24px;color:rgb(00,00,00);font:bold}"));
}

void TestProgramStartup::samplesReachTheChartAcrossThreads()
{
    ProgramFixture f;
    QVERIFY(f.openLine());
    QVERIFY(f.waitUntilOperable());
    f.sim->setPosition(1234);
    // The chart draws after its 12th sample; the actual position is series 1.
    QtCharts::QLineSeries* actual = f.window->liveChart->seriesAt(1);
    QVERIFY(f.waitUntil([&] {
        const QVector<QPointF> pts = actual->pointsVector();
        return !pts.isEmpty() && qFuzzyCompare(pts.last().y(), 1234.0);
    }));
}

QTEST_MAIN(TestProgramStartup)
#include "tst_program_startup.moc"
