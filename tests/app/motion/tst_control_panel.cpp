// The control panel against the simulated drive on the pty: the position slider and
// buttons and the output sliders through the pacer's one-shot slot, the four command
// buttons through the main window's own connection, and the stroke list.

#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <memory>

#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "ProgramFixture.h"
#include "mainwindow.h"
#include "mytimer.h"

namespace {

// Operates the main window's widgets while a simulated drive logs what arrives at the other end of
// the line, then compares that log, the widgets and the window's state with what the action should
// have caused. Tests that need the wire call openLine() first. They clear the log just before the
// action under test, so earlier traffic does not count. Holding the pacer lets several widget
// changes land in its one-shot slot before a tick can send it; resuming it shows which one
// survived.
bool isStop(const SimulatedRequest& r)
{
    // The stop has to be told by its opcode: fault reset and restore use the same frame command
    // 0x04 and register 0, and differ from it in the data byte alone.
    return ProgramFixture::controlOpcode(r) == CKestro_RV::OP_STOP;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
// supplies the rows for its namesake, which then runs once per row.
class TestControlPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sliderDragSendsOnePositionWithTheLastValue();
    void positionButtons_data();
    void positionButtons();
    void outputSliders_data();
    void outputSliders();
    void typedOutputAboveTheSliderEnd();
    void buttonsBeforeAnyPort_data();
    void buttonsBeforeAnyPort();
    void commandButtonsOnTheWire_data();
    void commandButtonsOnTheWire();
    void eStopDuringAPattern();
    void eStopDropsAWaitingMotionCommand();
    void strokeList_data();
    void strokeList();

private:
    void openLine();
    // Exactly one set-point with this frame command reaches the wire, at register 55,
    // carrying `value`.
    void expectOneSetPoint(int frameCmd, int value);

    // Lives for one test function or one data row: init() makes it and cleanup() drops it.
    std::unique_ptr<ProgramFixture> f_;
};

void TestControlPanel::init()
{
    // Qt Test calls this before each data row too, so a held pacer, a running pattern or a filled
    // log never reaches the next row.
    f_ = std::make_unique<ProgramFixture>();
}

void TestControlPanel::cleanup()
{
    // Dropped here because the assignment in init() would build the next fixture before destroying
    // the old one, and two would exist at once.
    f_.reset();
}

void TestControlPanel::openLine()
{
    // A failing QVERIFY returns from this helper only; the calling test is marked as failed but
    // carries on with its next line.
    QVERIFY(f_->openLine());
    // An open port is not enough: the pacer keeps a one-shot in its slot until the drive may be
    // operated, so a command given earlier would arrive late.
    QVERIFY(f_->waitUntilOperable());
}

void TestControlPanel::expectOneSetPoint(int frameCmd, int value)
{
    QVERIFY(f_->waitForRequest([frameCmd](const SimulatedRequest& r) { return r.cmd == frameCmd; }));
    // The wait above ends at the first matching request. These 150 ms give a second one time to
    // show up, and the count of 1 below would then fail.
    f_->settle(150);
    const QList<SimulatedRequest> sent = f_->requestsOf(frameCmd);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].reg, 55);
    QCOMPARE(int(ProgramFixture::wordOf(sent[0])), value);
}

void TestControlPanel::sliderDragSendsOnePositionWithTheLastValue()
{
    openLine();
    auto* slider = f_->widget<QSlider>("Slider_Pos");
    // With the pacer held, the whole drag happens between two ticks and each new position
    // overwrites the one waiting in the slot.
    f_->holdPacer();
    for (int v = 0; v <= 2000; v += 7)
        slider->setValue(v);
    // The loop ends at 1995, the last multiple of 7 within the range, so the final position needs
    // a step of its own.
    slider->setValue(2000);
    QCOMPARE(f_->widget<QSpinBox>("spinBox_Pos")->value(), 2000);
    // Cleared while the pacer is still held, so the set-point cannot be sent before the log is
    // empty and be lost with it.
    f_->sim->clearLog();
    f_->resumePacer();
    expectOneSetPoint(CKestro_RV::FRAME_CMD_POS, 2000);
}

void TestControlPanel::positionButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("typed");   // into spinBox_Pos before the click; -1 none
    QTest::addColumn<int>("sent");

    QTest::newRow("确认 sends the typed position") << "pushButton" << 1500 << 1500;
    QTest::newRow("0") << "bt_go0" << -1 << 0;
    QTest::newRow("2000") << "bt_go2000" << -1 << 2000;
    // The button must send its own 0 and leave the 700 waiting in the spin box out of it.
    QTest::newRow("0 while a position was typed") << "bt_go0" << 700 << 0;
}

void TestControlPanel::positionButtons()
{
    QFETCH(QString, button);
    QFETCH(int, typed);
    QFETCH(int, sent);

    openLine();
    auto* slider = f_->widget<QSlider>("Slider_Pos");
    // Puts the slider on a value that no row sends, so the checks for 300 below show that neither
    // typing nor the button moves it.
    slider->setValue(300);
    // The 300 must have reached the wire before the log is cleared; otherwise it could arrive
    // later and be counted as a second set-point.
    QVERIFY(f_->waitForRequest([](const SimulatedRequest& r) {
        return r.cmd == CKestro_RV::FRAME_CMD_POS && ProgramFixture::wordOf(r) == 300;
    }));
    f_->sim->clearLog();
    if (typed >= 0) {
        // A typed position waits for "确认"; the slider stays where it is.
        f_->widget<QSpinBox>("spinBox_Pos")->setValue(typed);
        f_->settle(150);
        QCOMPARE(f_->requestsOf(CKestro_RV::FRAME_CMD_POS).size(), 0);
        QCOMPARE(slider->value(), 300);
    }
    QTest::mouseClick(f_->widget<QPushButton>(button), Qt::LeftButton);
    expectOneSetPoint(CKestro_RV::FRAME_CMD_POS, sent);
    QCOMPARE(slider->value(), 300);
    // The simulated unit takes over the target in its own time, so the comparison is repeated
    // until it holds or kWaitMs is over.
    QTRY_COMPARE_WITH_TIMEOUT(f_->sim->unit().target, double(sent), ProgramFixture::kWaitMs);
}

void TestControlPanel::outputSliders_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("sent");

    // Both sliders run from 0 upwards; the reverse one is negated on its way out, so 300 becomes
    // -300.
    QTest::newRow("reverse to 300") << "Slider_Out_N" << 0 << 300 << -300;
    // Starts from 300 because QSlider emits valueChanged only on a real change: setting 0 on a
    // slider already at 0 would send nothing.
    QTest::newRow("reverse back to 0") << "Slider_Out_N" << 300 << 0 << 0;
    QTest::newRow("forward to 300") << "Slider_Out_P" << 0 << 300 << 300;
    QTest::newRow("forward to its end") << "Slider_Out_P" << 0 << 1000 << 1000;
}

void TestControlPanel::outputSliders()
{
    QFETCH(QString, slider);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, sent);

    openLine();
    auto* s = f_->widget<QSlider>(slider);
    if (from != 0) {
        s->setValue(from);
        // Lets the preparatory set-point leave the slot first, so that only the move to the value
        // under test is counted after the log is cleared.
        QVERIFY(f_->waitForRequest([](const SimulatedRequest& r) { return r.cmd == CKestro_RV::FRAME_CMD_PWM; }));
    }
    f_->sim->clearLog();
    s->setValue(to);
    expectOneSetPoint(CKestro_RV::FRAME_CMD_PWM, sent);
    // The spin box follows the slider.
    const QString box = slider == "Slider_Out_P" ? "spinBox_Out_P" : "spinBox_Out_N";
    // The box shows the slider's own value, without the sign that goes out on the wire: 300 for a
    // set-point of -300.
    QCOMPARE(f_->widget<QSpinBox>(box)->value(), to);
}

void TestControlPanel::typedOutputAboveTheSliderEnd()
{
    openLine();
    // A running pacer could empty the slot before it is read below.
    f_->holdPacer();
    f_->widget<QSpinBox>("spinBox_Out_P")->setValue(1500);
    // The slider stops at 1000 and pulls the box back; the typed value is written last.
    QCOMPARE(f_->widget<QSlider>("Slider_Out_P")->value(), 1000);
    QCOMPARE(f_->widget<QSpinBox>("spinBox_Out_P")->value(), 1000);
    const PacerCore::Command slot = f_->window->pacer->oneShot();
    QCOMPARE(slot.cmd, int(CKestro_RV::CMD_PWM));
    QCOMPARE(slot.val, 1500);
    f_->sim->clearLog();
    f_->resumePacer();
    expectOneSetPoint(CKestro_RV::FRAME_CMD_PWM, 1500);
}

void TestControlPanel::buttonsBeforeAnyPort_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("清除故障") << "pushButton_ClearFault";
    QTest::newRow("还原参数") << "pushButton_rest";
    QTest::newRow("设为 0 N") << "pushButton_0N";
    QTest::newRow("急停") << "pushButton_EStop";
}

void TestControlPanel::buttonsBeforeAnyPort()
{
    QFETCH(QString, button);

    QCOMPARE(f_->window->codec->lastSerialError.load(), SERIAL_NOT_OPENED);
    // A pattern can be started without a port; it serves here to show which button ends it.
    f_->window->patternCombo->setCurrentIndex(1);
    f_->window->startButton->click();
    QCOMPARE(int(f_->window->patternRunning), 1);
    // Connected after the start, so that whatever the start emits is not counted.
    QSignalSpy commands(f_->window, &MainWindow::ControlDrv_V0_Signal);
    QTest::mouseClick(f_->widget<QPushButton>(button), Qt::LeftButton);
    // Long enough to catch a late emission too, since the emergency stop waits 20 ms after the
    // click.
    f_->settle(100);
    QCOMPARE(commands.count(), 0);
    // Only "急停" stops the pattern.
    QCOMPARE(int(f_->window->patternRunning), button == "pushButton_EStop" ? 0 : 1);
}

void TestControlPanel::commandButtonsOnTheWire_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("frameCmd");
    QTest::addColumn<int>("reg");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("急停: stop motion") << "pushButton_EStop" << int(CKestro_RV::CMD_STOP) << 0x04 << 0 << QByteArray("\x14", 1);
    QTest::newRow("清除故障: fault reset") << "pushButton_ClearFault" << int(CKestro_RV::CMD_CLEAR_FAULT) << 0x04 << 0 << QByteArray("\x1E", 1);
    QTest::newRow("还原参数: restore") << "pushButton_rest" << int(CKestro_RV::CMD_RESTORE) << 0x04 << 0 << QByteArray("\x21", 1);
    // The length is given because the data contains a zero byte, at which QByteArray would
    // otherwise end the text and keep one byte of the two.
    QTest::newRow("设为 0 N: force zero") << "pushButton_0N" << int(CKestro_RV::CMD_FORCE_ZERO) << 0x02 << 31 << QByteArray("\x01\x00", 2);
}

void TestControlPanel::commandButtonsOnTheWire()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(int, frameCmd);
    QFETCH(int, reg);
    QFETCH(QByteArray, data);

    openLine();
    QSignalSpy commands(f_->window, &MainWindow::ControlDrv_V0_Signal);
    f_->sim->clearLog();
    QTest::mouseClick(f_->widget<QPushButton>(button), Qt::LeftButton);
    // Checked without waiting: the signal must have been emitted by the time mouseClick returns,
    // the emergency stop's 20 ms wait included.
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands[0][0].toInt(), code);
    QCOMPARE(commands[0][1].toInt(), 0);
    // Frame command, register and data are matched together, since status requests keep arriving
    // in between and three of the buttons share command and register.
    QVERIFY(f_->waitForRequest([&](const SimulatedRequest& r) {
        return r.cmd == frameCmd && r.reg == reg && r.data == data;
    }));
}

void TestControlPanel::eStopDuringAPattern()
{
    openLine();
    f_->window->patternCombo->setCurrentIndex(1);
    f_->window->startButton->click();
    // Five set-points on the wire prove that the pattern is really being sent before it is
    // interrupted.
    QVERIFY(f_->waitUntil([this] { return f_->requestsOf(CKestro_RV::FRAME_CMD_SERVO).size() >= 5; }));

    // Taken from the simulator's clock before the click, so that it can be compared with the time
    // stamps in its log.
    const qint64 clicked = f_->sim->nowMs();
    QTest::mouseClick(f_->widget<QPushButton>("pushButton_EStop"), Qt::LeftButton);
    QCOMPARE(int(f_->window->patternRunning), 0);
    QVERIFY(f_->waitForRequest(isStop));
    // What the pacer sent in the ticks after the stop.
    auto stopIndex = [](const QList<SimulatedRequest>& log) {
        for (int i = 0; i < log.size(); ++i)
            if (isStop(log[i]))
                return i;
        return -1;
    };
    QVERIFY(f_->waitUntil([&] {
        // One copy of the log serves both the size and the search, as requests keep coming in.
        // With the stop at index 40, a size of 51 ends the wait: ten requests have followed it.
        const QList<SimulatedRequest> log = f_->sim->requests();
        return log.size() - stopIndex(log) > 10;
    }));

    const QList<SimulatedRequest> log = f_->sim->requests();
    const int stopAt = stopIndex(log);
    // The stop follows the click after the button's 20 ms wait ...
    QVERIFY2(log[stopAt].timeMs - clicked >= 15, qPrintable(QString::number(log[stopAt].timeMs - clicked)));
    // ... the pattern stopped before it, and only status requests follow.
    for (int i = stopAt + 1; i < log.size(); ++i)
        QCOMPARE(ProgramFixture::controlOpcode(log[i]), int(CKestro_RV::OP_STATUS));
    QVERIFY(log.size() - stopAt > 10);
}

void TestControlPanel::eStopDropsAWaitingMotionCommand()
{
    openLine();
    f_->holdPacer();
    f_->widget<QSlider>("Slider_Pos")->setValue(1234);
    // The 1234 sits in the slot at this point and has not been sent, so clearing the log hides
    // nothing.
    f_->sim->clearLog();
    QTest::mouseClick(f_->widget<QPushButton>("pushButton_EStop"), Qt::LeftButton);
    f_->resumePacer();
    QVERIFY(f_->waitForRequest(isStop));
    // Five status requests mean that several ticks have passed, in which a command still waiting
    // would have gone out.
    QVERIFY(f_->waitUntil([this] { return f_->statusRequestCount() >= 5; }));
    QCOMPARE(f_->requestsOf(CKestro_RV::FRAME_CMD_POS).size(), 0);
}

void TestControlPanel::strokeList_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("mm");

    QTest::newRow("5mm") << 2 << "5mm" << 5.0;
    QTest::newRow("16mm") << 3 << "16mm" << 16.0;
    QTest::newRow("50mm") << 6 << "50mm" << 50.0;
    QTest::newRow("the empty entry") << 0 << "" << 0.0;
}

void TestControlPanel::strokeList()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(double, mm);

    auto* stroke = f_->widget<QComboBox>("comboBox_strockSelect");
    // Moves to another entry first, because selecting the current entry again emits no change and
    // the stroke would not be set. Entry 1 itself would be approached from entry 2.
    stroke->setCurrentIndex(index == 1 ? 2 : 1);
    stroke->setCurrentIndex(index);
    QCOMPARE(stroke->currentText(), text);
    QCOMPARE(f_->window->drive->strokeMm.load(), mm);
}

// The tests create widgets, so they need the application object that this macro sets up.
QTEST_MAIN(TestControlPanel)
#include "tst_control_panel.moc"
