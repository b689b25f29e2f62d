// The command test window against the real main window and the simulated drive: the
// form, the nine steps passing with the drive answering, with the pacer running and a
// drive that ignores a command, answers it wrongly or late, failing by time with a
// silent drive, answers out of turn, restarts, two windows, closing, and the connections.

#include <QElapsedTimer>
#include <QIcon>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "CKestro_RV.h"
#include "IconNames.h"
#include "MessageCounter.h"
#include "ProgramFixture.h"
#include "RecordingTranslator.h"
#include "SignatureConnection.h"
#include "mainwindow.h"
#include "mytimer.h"
#include "testfun.h"

namespace {
const QStringList kStepTexts = {"读参数", "定位指令", "伺服指令", "读取状态指令", "保存参数指令",
                                "暂停运动指令", "急停指令", "取消急停指令", "故障复位指令", "备用"};
// The requests of steps 1 to 9, as the drive sees them.
const QStringList kStepRequests = {"read", "position", "servo", "status", "save",
                                   "stop", "estop", "cancel estop", "clear fault"};

QString requestKind(const SimulatedRequest& r)
{
    if (r.cmd == CKestro_RV::FRAME_CMD_READ && r.reg == 2 && r.data == QByteArray(1, char(12)))
        return QStringLiteral("read");
    if (r.cmd == CKestro_RV::FRAME_CMD_POS && r.data == QByteArray::fromHex("E803"))
        return QStringLiteral("position");
    if (r.cmd == CKestro_RV::FRAME_CMD_SERVO && r.data == QByteArray::fromHex("DC05"))
        return QStringLiteral("servo");
    if (r.cmd == CKestro_RV::FRAME_CMD_CONTROL && r.data.size() == 1) {
        switch (static_cast<quint8>(r.data.at(0))) {
        case CKestro_RV::OP_STATUS: return QStringLiteral("status");
        case CKestro_RV::OP_SAVE: return QStringLiteral("save");
        case CKestro_RV::OP_STOP: return QStringLiteral("stop");
        case CKestro_RV::OP_ESTOP: return QStringLiteral("estop");
        case CKestro_RV::OP_ESTOP_CANCEL: return QStringLiteral("cancel estop");
        case CKestro_RV::OP_CLEAR_FAULT: return QStringLiteral("clear fault");
        default: break;
        }
    }
    return QStringLiteral("other");
}

// The four icons by name; a button's icon is told by its image.
const QStringList kIconNames = IconNames::testStepIcons();

QStringList repeat(const QString& s, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << s;
    return out;
}

// The icons at the end of a run in which the steps of `failing` (1 to 9) fail.
QStringList iconsFailing(const QList<int>& failing)
{
    QStringList out;
    for (int step = 1; step <= 9; ++step)
        out << QString::fromLatin1(failing.contains(step) ? "fail" : "comfirm");
    return out << QStringLiteral("fail");
}

}

class TestTestFun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void iconsDiffer();
    void form();
    void textsGoThroughTheTranslator();
    void connectionsSucceedAndAreUndone();
    void idleWindowIgnoresAnswersAndClicks();

    void allStepsPassInOrder();
    void pacedRunPassesWhatTheDriveAnswers_data();
    void pacedRunPassesWhatTheDriveAnswers();
    void silentDriveFailsEveryStepByTime();
    void wrongCodeIsIgnored();
    void answerAheadOfItsStep();
    void restartResetsTheIcons();
    void twoWindowsBothReceiveEveryAnswer();
    void closingStopsTheRun();

private:
    testFun* newWindow() { return new testFun(f_->window); }
    static QList<QPushButton*> stepButtons(testFun* w);
    static QStringList icons(testFun* w);
    static QTimer* stepTimer(testFun* w);
    static void start(testFun* w);
    // The drive object emits its answer in its own thread, as it does for a reply.
    void answerFromDrive(const QList<qint16>& codes);
    // Requests of the window's steps the drive logged, repeats of one kind folded.
    QStringList stepRequestsInOrder() const;
    int requestCount(const QString& kind) const;
    bool waitUntilDone(testFun* w, int timeoutMs = ProgramFixture::kWaitMs);

    std::unique_ptr<ProgramFixture> f_;
};

void TestTestFun::init()
{
    SignatureConnection::resetFailureCount();
    f_.reset(new ProgramFixture);
    QVERIFY(f_->openLine());
    QVERIFY(f_->waitUntilOperable());
    // The pacer's own status requests would stand between a step's command and its reply.
    emit f_->window->stop_timer_Signal();
    QVERIFY(f_->drainQueuedCommands());
    f_->sim->clearLog();
}

void TestTestFun::cleanup()
{
    f_.reset();
}

QList<QPushButton*> TestTestFun::stepButtons(testFun* w)
{
    auto* layout = w->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
    QList<QPushButton*> buttons;
    for (int i = 0; layout && i < layout->count(); ++i)
        buttons << qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
    return buttons;
}

QStringList TestTestFun::icons(testFun* w)
{
    return IconNames::stepIconsOf(w);
}

QTimer* TestTestFun::stepTimer(testFun* w)
{
    return w->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

void TestTestFun::start(testFun* w)
{
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btn_start")), Qt::LeftButton);
}

void TestTestFun::answerFromDrive(const QList<qint16>& codes)
{
    CKestro_RV* drive = f_->window->drive;
    QMetaObject::invokeMethod(drive, [drive, codes] {
        for (const qint16 code : codes)
            emit drive->sig_test_result(code);
    }, Qt::BlockingQueuedConnection);
}

QStringList TestTestFun::stepRequestsInOrder() const
{
    QStringList out;
    for (const SimulatedRequest& r : f_->sim->requests()) {
        const QString kind = requestKind(r);
        if (out.isEmpty() || out.last() != kind)
            out << kind;
    }
    return out;
}

int TestTestFun::requestCount(const QString& kind) const
{
    int n = 0;
    for (const SimulatedRequest& r : f_->sim->requests())
        n += requestKind(r) == kind ? 1 : 0;
    return n;
}

bool TestTestFun::waitUntilDone(testFun* w, int timeoutMs)
{
    QTimer* timer = stepTimer(w);
    return ProgramFixture::waitUntil([timer] { return !timer->isActive(); }, timeoutMs);
}

// ---- form and connections --------------------------------------------------------------

void TestTestFun::iconsDiffer()
{
    for (int i = 0; i < kIconNames.size(); ++i) {
        const QImage a = IconNames::picture(QIcon(QStringLiteral(":/image/%1.png").arg(kIconNames.at(i))));
        QVERIFY2(!a.isNull(), qPrintable(kIconNames.at(i)));
        for (int j = 0; j < i; ++j)
            QVERIFY(a != IconNames::picture(QIcon(QStringLiteral(":/image/%1.png").arg(kIconNames.at(j)))));
    }
}

void TestTestFun::form()
{
    testFun* w = newWindow();
    QCOMPARE(w->parent(), f_->window);
    QVERIFY(w->isWindow());
    QCOMPARE(w->size(), QSize(800, 600));
    QCOMPARE(w->windowTitle(), QStringLiteral("MainWindow"));
    QCOMPARE(w->centralWidget()->objectName(), QStringLiteral("centralwidget"));
    auto* startButton = w->findChild<QPushButton*>(QStringLiteral("btn_start"));
    QVERIFY(startButton);
    QCOMPARE(startButton->geometry(), QRect(30, 70, 111, 23));
    QCOMPARE(startButton->text(), QStringLiteral("开始测试"));
    auto* holder = w->findChild<QWidget*>(QStringLiteral("verticalLayoutWidget"));
    QVERIFY(holder);
    QCOMPARE(holder->geometry(), QRect(30, 100, 611, 421));
    auto* layout = w->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
    QVERIFY(layout);
    QCOMPARE(layout->parentWidget(), holder);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(w->menuBar()->objectName(), QStringLiteral("menubar"));
    QVERIFY(w->menuBar()->actions().isEmpty());
    QCOMPARE(w->statusBar()->objectName(), QStringLiteral("statusbar"));

    const QList<QPushButton*> buttons = stepButtons(w);
    QCOMPARE(buttons.size(), 10);
    QCOMPARE(layout->count(), 10);
    for (int i = 0; i < 10; ++i) {
        QPushButton* b = buttons.at(i);
        QVERIFY(b);
        QCOMPARE(b->text(), kStepTexts.at(i));
        QCOMPARE(b->parent(), holder);
        QCOMPARE(b->iconSize(), QSize(32, 32));
        QCOMPARE(layout->stretch(i), 1);
        QCOMPARE(layout->itemAt(i)->alignment(), Qt::Alignment());
    }
    QCOMPARE(icons(w), repeat("question", 10));

    QTimer* timer = stepTimer(w);
    QVERIFY(timer);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QVERIFY(!timer->isActive());
    start(w);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);
}

void TestTestFun::textsGoThroughTheTranslator()
{
    RecordingTranslator translator;
    translator.add(QStringLiteral("testFun"), QStringLiteral("开始测试"), QStringLiteral("Begin test"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    testFun* w = newWindow();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("btn_start"))->text(), QStringLiteral("Begin test"));
    const QStringList asked = translator.sourcesAsked(QStringLiteral("testFun"));
    QVERIFY(asked.contains(QStringLiteral("MainWindow")));
    QVERIFY(asked.contains(QStringLiteral("开始测试")));
    // The step texts are the same in both languages.
    for (const QString& text : kStepTexts)
        QVERIFY2(!asked.contains(text), qPrintable(text));
    QCOMPARE(w->windowTitle(), QStringLiteral("MainWindow"));
}

void TestTestFun::connectionsSucceedAndAreUndone()
{
    MessageCounter messages;
    testFun* kept = newWindow();
    testFun* gone = newWindow();
    QCOMPARE(SignatureConnection::failureCount(), 0);
    delete gone;
    QCOMPARE(messages.count(), 0);

    // The remaining window still gets the drive's answers and sends its commands.
    start(kept);
    answerFromDrive({0});
    QTRY_COMPARE(icons(kept).first(), QStringLiteral("comfirm"));
    QVERIFY(f_->waitForRequests(1));
    QCOMPARE(requestKind(f_->sim->requests().first()), QStringLiteral("position"));
}

void TestTestFun::idleWindowIgnoresAnswersAndClicks()
{
    testFun* w = newWindow();
    answerFromDrive({0, 1, 2});
    for (QPushButton* b : stepButtons(w))
        b->click();
    ProgramFixture::settle(300);
    QCOMPARE(icons(w), repeat("question", 10));
    QVERIFY(!stepTimer(w)->isActive());
    QCOMPARE(f_->sim->requestCount(), 0);
}

// ---- runs --------------------------------------------------------------------------------

void TestTestFun::allStepsPassInOrder()
{
    testFun* w = newWindow();
    start(w);
    QVERIFY(waitUntilDone(w));
    QCOMPARE(icons(w), repeat("comfirm", 9) << "fail");
    QCOMPARE(stepRequestsInOrder(), kStepRequests);
}

// With the pacer running, as in use: its status requests and their replies go out
// between every step's command and the drive's answer to it.
void TestTestFun::pacedRunPassesWhatTheDriveAnswers_data()
{
    QTest::addColumn<QString>("ignored");     // a step's request the drive ignores
    QTest::addColumn<int>("statusCmd");       // command byte of replies to status requests
    QTest::addColumn<int>("controlCmd");      // that of replies to the other control requests
    QTest::addColumn<int>("replyDelayMs");
    QTest::addColumn<QStringList>("icons");

    const QString none;
    QTest::newRow("all answered") << none << 0x20 << 0x04 << 0 << iconsFailing({});
    QTest::newRow("status replies as 0x04") << none << 0x04 << 0x04 << 0 << iconsFailing({});
    const QList<int> controlSteps = {4, 5, 6, 7, 8, 9};
    for (const int step : controlSteps) {
        const QString kind = kStepRequests.at(step - 1);
        QTest::addRow("%s ignored", qPrintable(kind)) << kind << 0x20 << 0x04 << 0 << iconsFailing({step});
    }
    QTest::newRow("control commands answered by status replies")
        << none << 0x20 << 0x20 << 0 << iconsFailing({5, 6, 7, 8, 9});
    QTest::newRow("30 ms late") << none << 0x20 << 0x04 << 30 << iconsFailing({});
    QTest::newRow("100 ms late") << none << 0x20 << 0x04 << 100 << iconsFailing({});
}

void TestTestFun::pacedRunPassesWhatTheDriveAnswers()
{
    QFETCH(QString, ignored);
    QFETCH(int, statusCmd);
    QFETCH(int, controlCmd);
    QFETCH(int, replyDelayMs);
    QFETCH(QStringList, icons);

    SimulatedDriveLine& sim = *f_->sim;
    sim.setStatusCommand(statusCmd);
    sim.setControlReplyCommand(controlCmd);
    sim.setReplyDelay(replyDelayMs);
    if (!ignored.isEmpty())
        sim.setRequestFilter([ignored](const SimulatedRequest& r) { return requestKind(r) != ignored; });
    QVERIFY(QMetaObject::invokeMethod(f_->window->pacer, "start", Qt::BlockingQueuedConnection));
    QVERIFY(f_->waitForRequest([](const SimulatedRequest& r) { return requestKind(r) == QLatin1String("status"); }));
    sim.clearLog();

    testFun* w = newWindow();
    start(w);
    QVERIFY(waitUntilDone(w, 9 * 600 + ProgramFixture::kWaitMs));
    QCOMPARE(TestTestFun::icons(w), icons);

    // The pacer's status requests went on through the run, at least every slow poll.
    qint64 last = -1;
    qint64 widestGap = 0;
    int statusRequests = 0;
    for (const SimulatedRequest& r : sim.requests()) {
        if (requestKind(r) != QLatin1String("status"))
            continue;
        ++statusRequests;
        if (last >= 0)
            widestGap = qMax(widestGap, r.timeMs - last);
        last = r.timeMs;
    }
    QVERIFY2(statusRequests >= 30, qPrintable(QString::number(statusRequests)));
    QVERIFY2(widestGap <= 2000, qPrintable(QString::number(widestGap)));
}

void TestTestFun::silentDriveFailsEveryStepByTime()
{
    f_->sim->setMuted(true);
    testFun* w = newWindow();
    QElapsedTimer clock;
    clock.start();
    start(w);

    // When each button turned to the fail icon, and what the next one showed then.
    QList<qint64> failedAt;
    QList<QStringList> seen;
    const bool done = ProgramFixture::waitUntil([&] {
        const QStringList now = icons(w);
        while (failedAt.size() < 10 && now.at(failedAt.size()) == QLatin1String("fail")) {
            failedAt << clock.elapsed();
            seen << now;
        }
        return failedAt.size() == 10 && !stepTimer(w)->isActive();
    }, 15000);
    QVERIFY(done);
    for (int k = 1; k <= 10; ++k) {
        // Step k fails 600 ms after it began; "备用" on the tick after step 9.
        const qint64 due = k < 10 ? 600 * k : 5500;
        QVERIFY2(failedAt.at(k - 1) >= due - 20, qPrintable(QString::number(failedAt.at(k - 1))));
        QVERIFY2(failedAt.at(k - 1) <= due + 3000, qPrintable(QString::number(failedAt.at(k - 1))));
    }
    // A failed step's successor shows the busy icon until its own outcome.
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(seen.at(k - 1).at(k), QStringLiteral("busy"));
    QCOMPARE(icons(w), repeat("fail", 10));
    // Six commands per step, each on its own tick, and nothing after the run.
    for (const QString& kind : kStepRequests)
        QCOMPARE(requestCount(kind), 6);
    QCOMPARE(f_->sim->requestCount(), 54);
    QCOMPARE(stepRequestsInOrder(), kStepRequests);
}

void TestTestFun::wrongCodeIsIgnored()
{
    f_->sim->setMuted(true);
    testFun* w = newWindow();
    start(w);
    answerFromDrive({0});
    QTRY_COMPARE(icons(w).at(0), QStringLiteral("comfirm"));
    // The next step keeps its question mark until its own outcome.
    QCOMPARE(icons(w).at(1), QStringLiteral("question"));
    QVERIFY(f_->waitForRequests(1));
    answerFromDrive({CKestro_RV::kTestStatusReply, CKestro_RV::kTestReadReply});
    QTRY_COMPARE_WITH_TIMEOUT(icons(w).at(1), QStringLiteral("fail"), 5000);
    QCOMPARE(icons(w).at(0), QStringLiteral("comfirm"));
    QCOMPARE(icons(w).at(2), QStringLiteral("busy"));
    QCOMPARE(requestCount(QStringLiteral("position")), 6);
}

void TestTestFun::answerAheadOfItsStep()
{
    f_->sim->setMuted(true);
    testFun* w = newWindow();
    start(w);
    // Step 1's code and at once step 2's, before the first tick: both pass.
    answerFromDrive({CKestro_RV::kTestReadReply, CKestro_RV::kTestPosReply});
    QTRY_COMPARE(icons(w).mid(0, 3), (QStringList{"comfirm", "comfirm", "question"}));
    QVERIFY(f_->waitForRequests(1));
    QCOMPARE(requestCount(QStringLiteral("read")), 0);
    QCOMPARE(requestCount(QStringLiteral("position")), 0);
    QCOMPARE(requestKind(f_->sim->requests().first()), QStringLiteral("servo"));
}

void TestTestFun::restartResetsTheIcons()
{
    f_->sim->setMuted(true);
    testFun* w = newWindow();
    start(w);
    QTRY_COMPARE_WITH_TIMEOUT(icons(w).at(1), QStringLiteral("busy"), 5000);
    QCOMPARE(icons(w).at(0), QStringLiteral("fail"));
    f_->sim->clearLog();
    QElapsedTimer clock;
    clock.start();
    start(w);
    QCOMPARE(icons(w), repeat("question", 10));
    // Begun again at step 1.
    QTRY_COMPARE_WITH_TIMEOUT(icons(w).at(0), QStringLiteral("fail"), 5000);
    QVERIFY(clock.elapsed() >= 580);
    QCOMPARE(f_->sim->requests().first().cmd, CKestro_RV::FRAME_CMD_READ);
    QCOMPARE(requestCount(QStringLiteral("read")), 6);
}

void TestTestFun::twoWindowsBothReceiveEveryAnswer()
{
    testFun* first = newWindow();
    testFun* second = newWindow();
    start(first);
    start(second);
    QVERIFY(waitUntilDone(first));
    QVERIFY(waitUntilDone(second));
    QCOMPARE(icons(first), repeat("comfirm", 9) << "fail");
    QCOMPARE(icons(second), repeat("comfirm", 9) << "fail");

    // One answer reaches both.
    f_->sim->setMuted(true);
    start(first);
    start(second);
    answerFromDrive({0});
    QTRY_COMPARE(icons(first).at(0), QStringLiteral("comfirm"));
    QTRY_COMPARE(icons(second).at(0), QStringLiteral("comfirm"));
}

void TestTestFun::closingStopsTheRun()
{
    f_->sim->setMuted(true);
    testFun* w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    start(w);
    QVERIFY(f_->waitForRequests(2));
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    QVERIFY(!stepTimer(w)->isActive());
    const QStringList shown = icons(w);
    QVERIFY(f_->drainQueuedCommands());
    f_->sim->clearLog();
    // Long enough for the run to have reached save and the emergency stop.
    ProgramFixture::settle(4000);
    QCOMPARE(f_->sim->requestCount(), 0);
    QCOMPARE(icons(w), shown);

    // Opened again, it runs from step 1.
    w->show();
    start(w);
    QVERIFY(f_->waitForRequests(1));
    QCOMPARE(requestKind(f_->sim->requests().first()), QStringLiteral("read"));
}

QTEST_MAIN(TestTestFun)
#include "tst_testfun.moc"
