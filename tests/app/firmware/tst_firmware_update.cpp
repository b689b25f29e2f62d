// The firmware download dialog against the simulated boot loader on a pseudo-terminal:
// the form, choosing the image, whole transfers, the receive parser, refusals, restarts,
// the pause after the start reply, what happens outside a transfer, every way the
// dialog goes away, and a line that hangs up.

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QPushButton>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "CpuTime.h"
#include "FirmwareHexView.h"
#include "FirmwareImage.h"
#include "ModalDialogAnswerer.h"
#include "MessageCounter.h"
#include "ProgramFixture.h"
#include "PtyPair.h"
#include "RecordingTranslator.h"
#include "SignatureConnection.h"
#include "SimulatedBootLoader.h"
#include "TestFiles.h"
#include "firmware_update.h"

using Kind = SimulatedBootLoader::Kind;

namespace {
// Limit for waiting for the end marker of a whole transfer; the wait ends as soon as the marker
// arrives, so only a failing run takes this long.
constexpr int kTransferTimeoutMs = 20000;
// How long the line must stay quiet before "nothing was sent" is believed.
constexpr int kQuietMs = 400;

// The seed shifts the values, so images with different seeds differ from their first byte: seed 7
// starts 7, 38, 69 and seed 55 starts 55, 86, 117.
QByteArray pattern(int size, int seed = 7)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return bytes;
}

// What the boot loader should hold after a transfer: the image filled up with FF to whole blocks.
// 2,500 bytes make (2500 + 1023) / 1024 = 3 blocks, so 572 bytes are added; 2,048 bytes stay as
// they are.
QByteArray padded(const QByteArray& image)
{
    const int blocks = (image.size() + 1023) / 1024;
    return image + QByteArray(blocks * 1024 - image.size(), char(0xFF));
}

QString progress(int total, int sent)
{
    // The second number is the offset of the block now under way, not the bytes accepted so far
    // plus this block: with 2,500 bytes it runs 0, 1024, 2048.
    return QStringLiteral("正在发送数据....总共%1，已发送%2...").arg(total).arg(sent);
}


// Rows shared by two tests. It has to be called from a _data function, because addColumn and
// newRow fill the table of the test being prepared.
void replyRows()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("acceptance") << QByteArray::fromHex("AA5501AA");
    QTest::newRow("refusal") << QByteArray::fromHex("AA55FFAA");
}

const QString kComplete = QStringLiteral("数据已全部发送完成");
// Shown when the line hangs up, whether or not a transfer was running.
const QString kLineGone = QStringLiteral("串口已断开，传输已停止");

// The ways the dialog goes away.
enum class WayOut { Close, Escape, Reject, Accept, Done };
// Shown when a start request finds no image because none was chosen or the choice was cancelled. A
// refused file leaves the text of refused() instead.
const QString kChooseFirst = QStringLiteral("未选择文件，请先选择固件文件");

QString refused(const QString& reason)
{
    return QStringLiteral("所选文件未被接受：%1，请重新选择固件文件").arg(reason);
}

// The widget as it is on screen.
QImage shot(QWidget* w)
{
    // Both pictures are brought to one pixel format, so comparing two of them compares their
    // colours and not how each happened to be stored.
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}

// Needed for the enum to be stored in a test data column; it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(WayOut)

class TestFirmwareUpdate : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void instructionText();
    void textsGoThroughTheTranslator();
    void portList();
    void openingSetsTheLine();
    void portInUseFailsSilently();
    void closingClosesThePort();
    void everyWayOutEndsTheTransfer_data();
    void everyWayOutEndsTheTransfer();
    void hangUpClosesThePort_data();
    void hangUpClosesThePort();

    void successiveViewsFollowEachOther();
    void refusedChoiceDropsTheImage_data();
    void refusedChoiceDropsTheImage();
    void largestImageIsAccepted();
    void viewHoldsTheTexts_data();
    void viewHoldsTheTexts();
    void viewLooksAsATextEdit_data();
    void viewLooksAsATextEdit();

    void transferProgress_data();
    void transferProgress();
    void wholeTransfer_data();
    void wholeTransfer();
    void parser_data();
    void parser();

    void imageIsReadOnce();
    void newFileDuringTransferWaitsForTheNextStart();
    void noImageNoAnswer();
    void unansweredStartRequestEndsTheTransfer();
    void pauseAfterStartReply_data();
    void pauseAfterStartReply();
    void parserStartsAfreshPerOpening_data();
    void parserStartsAfreshPerOpening();
    void repliesBeforeAnyStartRequestAreIgnored_data();
    void repliesBeforeAnyStartRequestAreIgnored();
    void repliesAfterTheEndMarker_data();
    void repliesAfterTheEndMarker();

    void underTheMainWindow();

private:
    // The pointer is borrowed from dialog_; tests that replace the dialog must fetch it, its port
    // and its widgets again.
    Firmware_update* dialog() const { return dialog_.get(); }
    template <typename T>
    T* widget(const char* name) const
    {
        // Returns null when no child has both this name and this type. The callers use the result
        // directly, so a renamed widget ends the run with a crash and not with a failed
        // comparison.
        return dialog_->findChild<T*>(QString::fromLatin1(name));
    }
    QSerialPort* port() const { return dialog_->findChild<QSerialPort*>(); }
    QString status() const { return widget<QLabel>("label_Status")->text(); }
    QString view() const { return widget<FirmwareHexView>("fileViewPlainTextEdit")->toPlainText(); }
    QString file(const QString& name, const QByteArray& bytes) const;
    void openLine();
    void choose(const QString& path);
    // Waits until the dialog has read what the boot loader wrote last.
    bool waitForRead(QSignalSpy& reads, int before);
    // Brings the manual boot loader to the point where block 0 has arrived.
    void startManualTransfer(const QByteArray& image);
    // True when no message of any kind reached the boot loader during the quiet time;
    // messagesBefore is the total it had received until then.
    bool quiet(int messagesBefore);

    // The order matters: members are destroyed from last to first, so the dialog goes before the
    // simulated boot loader and the line it talks over, and the directory with the image files
    // goes last.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<PtyPair> line_;
    std::unique_ptr<SimulatedBootLoader> loader_;
    std::unique_ptr<ModalDialogAnswerer> answerer_;
    std::unique_ptr<Firmware_update> dialog_;
};

void TestFirmwareUpdate::init()
{
    // init() runs before each data row, so every row has its own directory, line, boot loader and
    // dialog.
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
    line_.reset(new PtyPair);
    QVERIFY(line_->isValid());
    loader_.reset(new SimulatedBootLoader(*line_));
    answerer_.reset(new ModalDialogAnswerer);
    // The count is cleared right before the dialog is built, so the check below concerns the
    // connections made in its constructor.
    SignatureConnection::resetFailureCount();
    dialog_.reset(new Firmware_update(nullptr));
    QCOMPARE(SignatureConnection::failureCount(), 0);
}

void TestFirmwareUpdate::cleanup()
{
    // The dialog goes first, while the other end of its line still exists. The boot loader is
    // built on the line and therefore goes before it.
    dialog_.reset();
    answerer_.reset();
    loader_.reset();
    line_.reset();
    dir_.reset();
}

// Writing to a name already used replaces the file. A failed write returns an empty path, which
// choose() would pass on as a cancelled dialog.
QString TestFirmwareUpdate::file(const QString& name, const QByteArray& bytes) const
{
    const QString path = dir_->filePath(name);
    return TestFiles::write(path, bytes) ? path : QString();
}

void TestFirmwareUpdate::openLine()
{
    // The pseudo-terminal is put into the list by hand and selected as the last entry. Each call
    // adds one more entry, so tests find it by counting from the end.
    auto* combo = widget<QComboBox>("comboBox_com");
    combo->addItem(line_->slavePath());
    combo->setCurrentIndex(combo->count() - 1);
    QTest::mouseClick(widget<QPushButton>("Button_openCom"), Qt::LeftButton);
    // QVERIFY in a helper leaves the helper alone: the failure is recorded, but the calling test
    // goes on.
    QVERIFY(port()->isOpen());
}

void TestFirmwareUpdate::choose(const QString& path)
{
    // The answer must be queued before the click, because the click opens a modal file dialog and
    // comes back once that is answered. An empty path stands for cancelling.
    answerer_->queueFileName(path);
    QTest::mouseClick(widget<QPushButton>("Button_OpenFile"), Qt::LeftButton);
}

bool TestFirmwareUpdate::waitForRead(QSignalSpy& reads, int before)
{
    // The count is looked at first because wait() reports only signals that arrive after it is
    // called. `before` must be taken before the bytes are sent, or a quick read is missed.
    return reads.count() > before || reads.wait(5000);
}

bool TestFirmwareUpdate::quiet(int messagesBefore)
{
    // qWait keeps the event loop running, so a late timer or read of the dialog still gets its
    // chance to send something.
    QTest::qWait(kQuietMs);
    return loader_->received().size() == messagesBefore;
}

void TestFirmwareUpdate::startManualTransfer(const QByteArray& image)
{
    // In manual mode the boot loader holds each block until answerHeldBlock(), so the test decides
    // when the transfer moves on. Image and port must be in place before the start request, since
    // a request without an image gets no answer.
    loader_->setManual(true);
    loader_->setExpectedImage(image);
    openLine();
    choose(file(QStringLiteral("image.bin"), image));
    loader_->sendStartRequest();
    QVERIFY(loader_->waitForCount(Kind::Block, 1, 5000));
    // On return the start reply and block 0 have arrived and block 0 is still unanswered; the
    // callers build their counts on that.
    QCOMPARE(loader_->received(Kind::Block).first().bytes, SimulatedBootLoader::expectedBlock(image, 0));
}

// --- form and port ---------------------------------------------------------------------

void TestFirmwareUpdate::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    // The rows stand in the order in which the form creates its widgets. The text column is
    // compared for labels and buttons; for the other classes it has no effect.
    QTest::newRow("comboBox_com") << "comboBox_com" << "QComboBox" << QRect(101, 72, 77, 20) << QString();
    QTest::newRow("label") << "label" << "QLabel" << QRect(20, 72, 75, 20) << QStringLiteral("串口号");
    QTest::newRow("Button_OpenFile") << "Button_OpenFile" << "QPushButton" << QRect(20, 100, 75, 23) << QStringLiteral("选择文件");
    QTest::newRow("fileViewPlainTextEdit") << "fileViewPlainTextEdit" << "FirmwareHexView" << QRect(10, 140, 591, 381) << QString();
    QTest::newRow("filePathLineEdit") << "filePathLineEdit" << "QTextEdit" << QRect(100, 100, 491, 21) << QString();
    QTest::newRow("label_Status") << "label_Status" << "QLabel" << QRect(0, 520, 601, 16) << QString();
    QTest::newRow("Button_openCom") << "Button_openCom" << "QPushButton" << QRect(180, 70, 75, 23) << QStringLiteral("打开");
    QTest::newRow("fileViewPlainTextEdit_2") << "fileViewPlainTextEdit_2" << "QTextEdit" << QRect(10, 10, 591, 51) << QString();
}

void TestFirmwareUpdate::form()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QCOMPARE(dialog()->size(), QSize(608, 549));
    QCOMPARE(dialog()->windowTitle(), QStringLiteral("固件升级"));

    // Created in the order of the form: the dialog's widget children in that order.
    QStringList order;
    // The dialog also has children that are not widgets, the serial port among them, and these are
    // left out of the order.
    for (QObject* child : dialog()->children())
        if (child->isWidgetType())
            order << child->objectName();
    // The order of creation shows to the user: by default the Tab key follows it, and later
    // siblings lie above earlier ones.
    QCOMPARE(order, (QStringList{"comboBox_com", "label", "Button_OpenFile", "fileViewPlainTextEdit",
                                 "filePathLineEdit", "label_Status", "Button_openCom", "fileViewPlainTextEdit_2"}));

    QWidget* w = dialog()->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->geometry(), geometry);
    // The instruction text is the one widget that is disabled.
    QCOMPARE(w->isEnabled(), name != QLatin1String("fileViewPlainTextEdit_2"));
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), text);
    if (auto* button = qobject_cast<QPushButton*>(w))
        QCOMPARE(button->text(), text);
}

void TestFirmwareUpdate::instructionText()
{
    auto* instructions = widget<QTextEdit>("fileViewPlainTextEdit_2");
    QCOMPARE(instructions->toPlainText(),
             QStringLiteral("第一步：选择串口，并打开；\n第二步：选择.bin文件；\n"
                            "第三步：给驱动器上电，该界面底部有数据下载提示，大约10秒，固件升级完成；"));
    QTextDocument* doc = instructions->document();
    QCOMPARE(doc->blockCount(), 3);
    // The three steps are three paragraphs without margins, which keeps them within the box of 51
    // pixels in height. Looking at the first fragment is enough to find the font of a paragraph
    // that has one format.
    for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
        QCOMPARE(b.blockFormat().topMargin(), 0.0);
        QCOMPARE(b.blockFormat().bottomMargin(), 0.0);
        const QTextCharFormat f = b.begin().fragment().charFormat();
        QCOMPARE(f.fontFamily(), QStringLiteral("SimSun"));
        QCOMPARE(f.fontPointSize(), 9.0);
    }
    QVERIFY(!instructions->isEnabled());
}

void TestFirmwareUpdate::textsGoThroughTheTranslator()
{
    // The first dialog goes and a new one is built once the translator is installed, because the
    // form's texts are looked up while the dialog is constructed.
    dialog_.reset();
    RecordingTranslator translator;
    const QString context = QStringLiteral("Firmware_update");
    translator.add(context, QStringLiteral("固件升级"), QStringLiteral("Firmware Update"));
    translator.add(context, QStringLiteral("串口号"), QStringLiteral("COM"));
    translator.add(context, QStringLiteral("选择文件"), QStringLiteral("Choose file"));
    translator.add(context, QStringLiteral("打开"), QStringLiteral("Open"));
    translator.add(context, QStringLiteral("显示完毕"), QStringLiteral("Display finished"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    dialog_.reset(new Firmware_update(nullptr));
    QCOMPARE(dialog()->windowTitle(), QStringLiteral("Firmware Update"));
    QCOMPARE(widget<QLabel>("label")->text(), QStringLiteral("COM"));
    QCOMPARE(widget<QPushButton>("Button_OpenFile")->text(), QStringLiteral("Choose file"));
    QCOMPARE(widget<QPushButton>("Button_openCom")->text(), QStringLiteral("Open"));
    // Choosing a file runs through the status texts for reading and showing, so that their lookups
    // are recorded too, although only the last one stays visible.
    choose(file(QStringLiteral("a.bin"), pattern(20)));
    QCOMPARE(status(), QStringLiteral("Display finished"));
    // The translator is a local object, so it is taken out of the application before the function
    // ends. What it was asked can still be read afterwards.
    QCoreApplication::removeTranslator(&translator);

    const QStringList sources = translator.sourcesAsked(context);
    // The instruction is one long rich-text source. It is recognised by its markup and by its
    // first and third step, not by its whole wording.
    QVERIFY(std::any_of(sources.begin(), sources.end(), [](const QString& s) {
        return s.contains(QStringLiteral("qrichtext")) && s.contains(QStringLiteral("第一步"))
               && s.contains(QStringLiteral("第三步"));
    }));
    for (const char* s : {"固件升级", "串口号", "选择文件", "打开", "准备读取数据", "读取数据完毕", "准备显示", "显示完毕"})
        QVERIFY2(sources.contains(QString::fromUtf8(s)), s);
}

void TestFirmwareUpdate::portList()
{
    // The list is read from the system a second time and compared with what the dialog found at
    // construction, so the test also works on a machine without ports; the current index is then
    // -1.
    QStringList expected;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        expected << info.portName();
    auto* combo = widget<QComboBox>("comboBox_com");
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, expected);
    QCOMPARE(combo->currentIndex(), expected.isEmpty() ? -1 : 0);
    QVERIFY(!port()->isOpen());
}

void TestFirmwareUpdate::openingSetsTheLine()
{
    openLine();
    // The speed is checked at the line as well as in the port object, which shows that the setting
    // reached the terminal.
    QVERIFY(line_->waitForBaudRate(115200, 2000));
    QCOMPARE(port()->baudRate(), 115200);
    QCOMPARE(port()->dataBits(), QSerialPort::Data8);
    QCOMPARE(port()->parity(), QSerialPort::NoParity);
    QCOMPARE(port()->stopBits(), QSerialPort::OneStop);
    QCOMPARE(port()->flowControl(), QSerialPort::NoFlowControl);
    // A second press closes and opens again.
    QTest::mouseClick(widget<QPushButton>("Button_openCom"), Qt::LeftButton);
    QVERIFY(port()->isOpen());
}

void TestFirmwareUpdate::portInUseFailsSilently()
{
    QSerialPort other;
    other.setPortName(line_->slavePath());
    // While this port object holds the line, a second QSerialPort cannot open it.
    QVERIFY(other.open(QIODevice::ReadWrite));
    auto* combo = widget<QComboBox>("comboBox_com");
    combo->addItem(line_->slavePath());
    combo->setCurrentIndex(combo->count() - 1);
    QTest::mouseClick(widget<QPushButton>("Button_openCom"), Qt::LeftButton);
    QVERIFY(!port()->isOpen());
    // The event loop runs for a moment, so a message box opened with a delay would still be
    // counted.
    QTest::qWait(100);
    QCOMPARE(answerer_->count(), 0);
    QCOMPARE(status(), QString());

    // A port that does not exist fails the same way.
    combo->addItem(dir_->filePath(QStringLiteral("no-such-port")));
    combo->setCurrentIndex(combo->count() - 1);
    QTest::mouseClick(widget<QPushButton>("Button_openCom"), Qt::LeftButton);
    QVERIFY(!port()->isOpen());
    QCOMPARE(answerer_->count(), 0);

    other.close();
    // The missing port was added last, so the entry before it is the pseudo-terminal, which is
    // free again after the close above.
    combo->setCurrentIndex(combo->count() - 2);
    QTest::mouseClick(widget<QPushButton>("Button_openCom"), Qt::LeftButton);
    QVERIFY(port()->isOpen());
}

void TestFirmwareUpdate::closingClosesThePort()
{
    openLine();
    choose(file(QStringLiteral("image.bin"), pattern(3000)));
    loader_->sendStartRequest();
    // The start reply marks the beginning of the pause, after which block 0 would go out. Closing
    // now meets the dialog with a timer pending and no block sent.
    QVERIFY(loader_->waitForCount(Kind::StartReply, 1, 5000));
    // Closed during the pause: block 0 never follows, nor does a write to the closed port.
    dialog()->show();
    QVERIFY(dialog()->close());
    QVERIFY(!port()->isOpen());
    QVERIFY(!dialog()->isVisible());
    // Counts messages logged from here on. Qt logs a warning when something writes to a closed
    // port, so zero shows that no write was tried.
    MessageCounter messages;
    // Waits 300 ms beyond the pause, so that block 0 would have been sent by now if the pause had
    // survived the closing.
    QTest::qWait(Firmware_update::kStartPauseMs + 300);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(loader_->count(Kind::Block), 0);
}

void TestFirmwareUpdate::everyWayOutEndsTheTransfer_data()
{
    QTest::addColumn<WayOut>("way");
    QTest::newRow("close") << WayOut::Close;
    QTest::newRow("Esc") << WayOut::Escape;
    QTest::newRow("reject") << WayOut::Reject;
    QTest::newRow("accept") << WayOut::Accept;
    QTest::newRow("done") << WayOut::Done;
}

void TestFirmwareUpdate::everyWayOutEndsTheTransfer()
{
    QFETCH(WayOut, way);
    const QByteArray image = pattern(5000);
    dialog()->show();
    // The window has to be on screen before Esc is sent to it as a key press.
    QVERIFY(QTest::qWaitForWindowExposed(dialog()));
    startManualTransfer(image);
    switch (way) {
    case WayOut::Close:
        QVERIFY(dialog()->close());
        break;
    case WayOut::Escape:
        QTest::keyClick(dialog(), Qt::Key_Escape);
        break;
    case WayOut::Reject:
        dialog()->reject();
        break;
    case WayOut::Accept:
        dialog()->accept();
        break;
    case WayOut::Done:
        dialog()->done(7);
        break;
    }
    QVERIFY(!dialog()->isVisible());
    QVERIFY(!port()->isOpen());
    // The line falls back to its initial speed, which shows from the other end that the port was
    // really closed and its settings given back.
    QVERIFY(line_->waitForBaudRate(PtyPair::kInitialBaud, 2000));

    // Block 0 is accepted, and later a boot loader starts anew: the dialog that went away
    // sends neither the next block nor its image.
    const int before = loader_->received().size();
    QVERIFY(loader_->answerHeldBlock());
    QVERIFY(quiet(before));
    // With manual mode off the boot loader would go through a whole transfer by itself if the
    // dialog answered, so silence here is the dialog's doing.
    loader_->setManual(false);
    loader_->sendStartRequest();
    QVERIFY(quiet(before));
    QCOMPARE(loader_->count(Kind::Block), 1);
}

void TestFirmwareUpdate::hangUpClosesThePort_data()
{
    QTest::addColumn<bool>("transferring");
    QTest::newRow("during a transfer") << true;
    QTest::newRow("before a transfer") << false;
}

void TestFirmwareUpdate::hangUpClosesThePort()
{
    QFETCH(bool, transferring);
    dialog()->show();
    if (transferring) {
        startManualTransfer(pattern(5000));
    } else {
        openLine();
        choose(file(QStringLiteral("image.bin"), pattern(5000)));
    }
    // The adapter is pulled out.
    loader_.reset();
    line_->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!port()->isOpen(), 5000);
    QCOMPARE(status(), kLineGone);

    // The GUI thread, which the dialog's port lives in, stays near idle.
    const double before = CpuTime::threadSeconds();
    QTest::qWait(3000);
    const double cpuMs = (CpuTime::threadSeconds() - before) * 1000.0;
    // 300 ms in 3 s is a tenth of one processor; a loop that never rests would come close to 3000
    // ms.
    QVERIFY2(cpuMs < 300, qPrintable(QStringLiteral("%1 ms of CPU in 3 s").arg(cpuMs)));
    QCOMPARE(status(), kLineGone);
}

// --- choosing the image ------------------------------------------------------------------

void TestFirmwareUpdate::successiveViewsFollowEachOther()
{
    // Twenty bytes give one full line and four bytes on the next, without a line feed at the end.
    QByteArray first;
    for (int i = 0; i < 20; ++i)
        first.append(static_cast<char>(i));
    choose(file(QStringLiteral("first.bin"), first));
    QCOMPARE(view(), QStringLiteral("00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F\n10 11 12 13"));
    QCOMPARE(status(), QStringLiteral("显示完毕"));
    const QString second = file(QStringLiteral("second.bin"), QByteArray::fromHex("FF"));
    choose(second);
    // The view adds and does not replace: the second file's FF follows the 13 directly, as the
    // first text ended in the middle of a line.
    QCOMPARE(view(), QStringLiteral("00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F\n10 11 12 13FF"));
    QCOMPARE(widget<QTextEdit>("filePathLineEdit")->toPlainText(), second);
    QCOMPARE(answerer_->messageBoxCount(), 0);

    // A successful choice opens no message box, so the last dialog on record is the file dialog of
    // the second choice.
    const ModalDialogAnswerer::Record asked = answerer_->last();
    QCOMPARE(asked.kind, ModalDialogAnswerer::Kind::FileDialog);
    QCOMPARE(asked.title, QStringLiteral("Open File"));
    QCOMPARE(asked.directory, QDir::currentPath());
    QCOMPARE(asked.parent, dialog());
}

void TestFirmwareUpdate::refusedChoiceDropsTheImage_data()
{
    QTest::addColumn<QString>("name");      // file of the second choice ("" cancels)
    QTest::addColumn<int>("size");          // its size; -1 makes it a directory
    QTest::addColumn<QString>("boxText");   // start of the box's text
    QTest::addColumn<QString>("idle");      // the status once a start request found no image
    QTest::newRow("cancelled") << QString() << 0 << QStringLiteral("Please Select a Text File") << kChooseFirst;
    // A directory of that name takes the place of a file, because opening one for reading fails
    // for every user, whatever the file permissions.
    QTest::newRow("cannot be opened") << QStringLiteral("folder") << -1 << QStringLiteral("File Open Error")
                                      << refused(QStringLiteral("文件无法打开"));
    QTest::newRow("empty") << QStringLiteral("empty.bin") << 0 << QStringLiteral("The File Is Empty")
                           << refused(QStringLiteral("文件为空"));
    QTest::newRow("above 2 MiB") << QStringLiteral("huge.bin") << 2 * 1024 * 1024 + 1
                                 << QStringLiteral("The File Is Larger Than 2097152 Bytes")
                                 << refused(QStringLiteral("文件大于2097152字节"));
    QTest::newRow("6.5 MiB") << QStringLiteral("huger.bin") << 6656 * 1024
                             << QStringLiteral("The File Is Larger Than 2097152 Bytes")
                             << refused(QStringLiteral("文件大于2097152字节"));
}

// A good image is loaded first and a bad choice follows. The path field then shows the new choice
// and the view the old bytes, but the old image must not be sent any more.
void TestFirmwareUpdate::refusedChoiceDropsTheImage()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QString, boxText);
    QFETCH(QString, idle);
    openLine();
    choose(file(QStringLiteral("good.bin"), pattern(20)));
    const QString firstView = view();

    QString path;
    if (size < 0) {
        QVERIFY(QDir(dir_->path()).mkdir(name));
        path = dir_->filePath(name);
    } else if (!name.isEmpty()) {
        path = file(name, QByteArray(size, char(0x11)));
    }
    choose(path);
    // Three dialogs by now: the file dialog of the good choice, the one of the bad choice, and the
    // message box that reports it.
    QVERIFY(answerer_->waitForCount(3));
    const ModalDialogAnswerer::Record box = answerer_->last();
    QCOMPARE(box.kind, ModalDialogAnswerer::Kind::MessageBox);
    QCOMPARE(box.title, QStringLiteral("Error Message"));
    QVERIFY2(box.text.startsWith(boxText), qPrintable(box.text));
    // For the directory the box text goes on with the reason given by the system, whose wording is
    // not fixed here; it must just be longer than the start.
    if (size < 0)
        QVERIFY(box.text.size() > boxText.size()); // the file's error follows at once
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(widget<QTextEdit>("filePathLineEdit")->toPlainText(), path);
    QCOMPARE(view(), firstView);
    // A refused file is named as refused at once; a cancelled choice leaves the status.
    if (idle != kChooseFirst)
        QCOMPARE(status(), idle);

    // The earlier image is gone: a start request is not answered.
    loader_->sendStartRequest();
    // The status is set when the request is handled, so waiting for it makes sure the request was
    // read before the silence is judged. For a refused file the text is the same before and after.
    QTRY_COMPARE_WITH_TIMEOUT(status(), idle, 5000);
    QVERIFY(quiet(0));

    // A good choice afterwards is taken and answered.
    const QByteArray image = pattern(1500);
    loader_->setExpectedImage(image);
    choose(file(QStringLiteral("after.bin"), image));
    QCOMPARE(status(), QStringLiteral("显示完毕"));
    loader_->sendStartRequest();
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, 5000));
    QCOMPARE(loader_->image(), padded(image));
}

void TestFirmwareUpdate::largestImageIsAccepted()
{
    const int largest = int(FirmwareImage::kMaxImageBytes);
    QCOMPARE(largest, 2 * 1024 * 1024);
    const QByteArray image = pattern(largest);
    dialog()->show();
    choose(file(QStringLiteral("largest.bin"), image));
    QCOMPARE(answerer_->messageBoxCount(), 0);
    QCOMPARE(status(), QStringLiteral("显示完毕"));
    auto* hex = widget<FirmwareHexView>("fileViewPlainTextEdit");
    QCOMPARE(hex->toPlainText(), FirmwareImage::hexView(image));
    // 16 bytes a line and an empty line after every 1024 bytes; the last two line feeds
    // leave an empty last line.
    QCOMPARE(hex->lineCount(), largest / 16 + largest / 1024 + 1);

    // Scrolled to the end, the view shows the image's last line.
    hex->verticalScrollBar()->setValue(hex->verticalScrollBar()->maximum());
    const int last = hex->lineCount() - 1;
    // At the end of the scroll range the first visible line lies one page above the last line.
    // Forty lines leave room for fonts of different height.
    QVERIFY2(hex->firstVisibleLine() > last - 40, qPrintable(QString::number(hex->firstVisibleLine())));
    QVERIFY(!shot(hex).isNull());
}

void TestFirmwareUpdate::viewHoldsTheTexts_data()
{
    QTest::addColumn<QStringList>("texts");   // appended in turn
    QTest::addColumn<int>("lines");
    // The number of lines is the number of line feeds plus one, so even an empty view has one
    // line.
    QTest::newRow("nothing") << QStringList() << 1;
    QTest::newRow("one line, no line feed") << QStringList{"00 01"} << 1;
    QTest::newRow("a line feed last: an empty line after it") << QStringList{"00\n"} << 2;
    // The pieces make "10 11FF", a line feed and "AB": appending starts no line of its own.
    QTest::newRow("the second text joins the last line") << QStringList{"10 11", "FF\n", "AB"} << 2;
    // Three line feeds in all give four lines; the empty text between them changes nothing.
    QTest::newRow("empty lines") << QStringList{"\n\n", "", "\n"} << 4;
}

void TestFirmwareUpdate::viewHoldsTheTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(int, lines);
    FirmwareHexView hex(nullptr);
    for (const QString& t : texts)
        hex.appendText(t);
    QCOMPARE(hex.toPlainText(), texts.join(QString()));
    QCOMPARE(hex.lineCount(), lines);
    QCOMPARE(hex.firstVisibleLine(), 0);
}

void TestFirmwareUpdate::viewLooksAsATextEdit_data()
{
    QTest::addColumn<int>("bytes");       // of each of two images shown one after the other
    QTest::addColumn<double>("scrolled"); // share of the scroll range
    QTest::newRow("short view") << 20 << 0.0;
    QTest::newRow("top") << 3000 << 0.0;
    QTest::newRow("middle") << 3000 << 0.5;
    QTest::newRow("end") << 3000 << 1.0;
    // 15 bytes left on the first image's last line: the second's first line joins it and
    // the line wraps.
    QTest::newRow("long joined line") << 1615 << 0.45;
}

void TestFirmwareUpdate::viewLooksAsATextEdit()
{
    QFETCH(int, bytes);
    QFETCH(double, scrolled);
    // A text edit of the form's place, holding the same text, beside the dialog's view.
    QTextEdit edit(dialog());
    edit.setGeometry(widget<QWidget>("fileViewPlainTextEdit")->geometry());
    dialog()->show();
    const QString first = file(QStringLiteral("first.bin"), pattern(bytes, 3));
    const QString second = file(QStringLiteral("second.bin"), pattern(bytes, 9));
    for (const QString& path : {first, second}) {
        choose(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The cursor stays behind the inserted text, so the second view is joined to the first,
        // just as in the dialog.
        edit.insertPlainText(FirmwareImage::hexView(f.readAll()));
    }
    auto* hex = widget<FirmwareHexView>("fileViewPlainTextEdit");
    QCOMPARE(hex->toPlainText(), edit.toPlainText());
    // Equal scroll ranges mean that both break the text into the same number of rows. The position
    // below is a share of this maximum, so it has to agree first.
    QCOMPARE(hex->verticalScrollBar()->maximum(), edit.verticalScrollBar()->maximum());
    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(hex), static_cast<QAbstractScrollArea*>(&edit)})
        area->verticalScrollBar()->setValue(int(area->verticalScrollBar()->maximum() * scrolled));
    // grab() draws the widget itself, so it does not matter that the text edit lies on top of the
    // view.
    QCOMPARE(shot(hex), shot(&edit));
}

// --- transfers ---------------------------------------------------------------------------

void TestFirmwareUpdate::transferProgress_data()
{
    QTest::addColumn<int>("size");
    // 2,500 bytes show the status at 0, 1024 and 2048 before it changes to complete; a single byte
    // still fills a whole block and shows 0 alone.
    QTest::newRow("2,500 bytes: the last block padded") << 2500;
    QTest::newRow("exactly 2,048 bytes: no padded block") << 2048;
    QTest::newRow("1,025 bytes") << 1025;
    QTest::newRow("one byte") << 1;
}

void TestFirmwareUpdate::transferProgress()
{
    QFETCH(int, size);
    const QByteArray image = pattern(size);
    startManualTransfer(image);
    const int blocks = (size + 1023) / 1024;
    for (int k = 0; k < blocks; ++k) {
        QVERIFY(loader_->waitForCount(Kind::Block, k + 1, 5000));
        const SimulatedBootLoader::Received block = loader_->received(Kind::Block).at(k);
        QCOMPARE(block.bytes, SimulatedBootLoader::expectedBlock(image, k * 1024));
        QVERIFY2(block.fault.isEmpty(), qPrintable(block.fault));
        // The block can arrive at the boot loader before the dialog's status is looked at, so the
        // text is waited for. It stays put because the block is held until the answer below.
        QTRY_COMPARE(status(), progress(size, k * 1024));
        // The end marker must not follow the last block at once, but only its acceptance.
        QCOMPARE(loader_->count(Kind::EndMarker), 0);
        QVERIFY(loader_->answerHeldBlock());
    }
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, 5000));
    QTRY_COMPARE(status(), kComplete);
    QCOMPARE(loader_->image(), padded(image));
    QCOMPARE(loader_->count(Kind::Block), blocks);
    // Everything received was a start reply, a block or an end marker; bytes that fit none of
    // these would be counted as stray.
    QCOMPARE(loader_->count(Kind::Stray), 0);
}

void TestFirmwareUpdate::wholeTransfer_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("splitGapMs");
    QTest::addColumn<int>("refusedBlock");
    QTest::addColumn<int>("refusals");
    QTest::addColumn<int>("restartAt");
    QTest::addColumn<QByteArray>("noise");
    // In the columns -1 stands for no refused block and no restart, and a gap of 0 for messages
    // sent in one piece.
    QTest::newRow("20 KiB") << 20 * 1024 << 0 << -1 << 0 << -1 << QByteArray();
    QTest::newRow("answers split over reads") << 5000 << 3 << -1 << 0 << -1 << QByteArray();
    QTest::newRow("block 1 refused three times") << 5000 << 0 << 1 << 3 << -1 << QByteArray();
    // 5,000 bytes are five blocks, so number 4 is the last, with 904 image bytes and 120 of
    // padding.
    QTest::newRow("last block refused twice") << 5000 << 0 << 4 << 2 << -1 << QByteArray();
    QTest::newRow("start request during the transfer") << 5000 << 0 << -1 << 0 << 3 << QByteArray();
    // None of these bytes is AA, so the receive parser ignores them one by one and waits for the
    // request behind them.
    QTest::newRow("noise before the start request") << 3000 << 0 << -1 << 0 << -1 << QByteArray::fromHex("00135501FF");
}

void TestFirmwareUpdate::wholeTransfer()
{
    QFETCH(int, size);
    QFETCH(int, splitGapMs);
    QFETCH(int, refusedBlock);
    QFETCH(int, refusals);
    QFETCH(int, restartAt);
    QFETCH(QByteArray, noise);
    const QByteArray image = pattern(size);
    loader_->setExpectedImage(image);
    loader_->setSplitMessages(splitGapMs);
    if (refusedBlock >= 0)
        loader_->refuseBlock(refusedBlock, refusals);
    loader_->restartAtBlock(restartAt);
    openLine();
    choose(file(QStringLiteral("image.bin"), image));
    loader_->sendStartRequest(noise);

    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, kTransferTimeoutMs));
    QCOMPARE(loader_->image(), padded(image));
    const int blocks = (size + 1023) / 1024;
    const QList<SimulatedBootLoader::Received> received = loader_->received(Kind::Block);
    for (const auto& r : received)
        QVERIFY2(r.fault.isEmpty(), qPrintable(r.fault));
    QCOMPARE(loader_->count(Kind::StartReply), restartAt >= 0 ? 2 : 1);
    // Each refusal costs one repeated block: 5 + 3 = 8. A restart at block 3 adds blocks 0 to 3 of
    // the abandoned run: 5 + 4 = 9.
    QCOMPARE(received.size(), blocks + refusals + (restartAt >= 0 ? restartAt + 1 : 0));
    QCOMPARE(loader_->refusalsSent(), refusals);
    if (refusedBlock >= 0) {
        // The refused block again and again, then the next one.
        for (int i = 0; i <= refusals; ++i)
            QCOMPARE(received.at(refusedBlock + i).bytes, SimulatedBootLoader::expectedBlock(image, refusedBlock * 1024));
    }
    // Blocks 0 to 3 take the places 0 to 3 in the list, so place 4 holds the first block after the
    // restart, which must be block 0 again.
    if (restartAt >= 0)
        QCOMPARE(received.at(restartAt + 1).bytes, SimulatedBootLoader::expectedBlock(image, 0));
    QTRY_COMPARE(status(), kComplete);
    QCOMPARE(loader_->count(Kind::EndMarker), 1);
}

void TestFirmwareUpdate::parser_data()
{
    // With block 0 out, the boot loader's bytes go in these reads; then the dialog sends
    // block 1, block 0 again, a start reply and block 0, or nothing.
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QString>("outcome");
    const auto hex = [](const char* h) { return QByteArray::fromHex(h); };
    QTest::newRow("acceptance") << QList<QByteArray>{hex("AA5501AA")} << "block 1";
    QTest::newRow("acceptance split AA 55 | 01 AA") << QList<QByteArray>{hex("AA55"), hex("01AA")} << "block 1";
    QTest::newRow("acceptance byte by byte") << QList<QByteArray>{hex("AA"), hex("55"), hex("01"), hex("AA")} << "block 1";
    QTest::newRow("two acceptances in one read") << QList<QByteArray>{hex("AA5501AAAA5501AA")} << "block 1";
    QTest::newRow("acceptance then noise") << QList<QByteArray>{hex("AA5501AA1234")} << "block 1";
    QTest::newRow("noise then acceptance") << QList<QByteArray>{hex("0012AA5501AA")} << "block 1";
    QTest::newRow("refusal") << QList<QByteArray>{hex("AA55FFAA")} << "block 0";
    QTest::newRow("refusal split AA | 55 FF AA") << QList<QByteArray>{hex("AA"), hex("55FFAA")} << "block 0";
    // The last complete message in a read decides, so the block accepted first is sent again.
    QTest::newRow("acceptance then refusal in one read") << QList<QByteArray>{hex("AA5501AAAA55FFAA")} << "block 0";
    // The record keeps its last byte from the acceptance, so the half refusal acts.
    QTest::newRow("acceptance then half a refusal") << QList<QByteArray>{hex("AA5501AAAA55FF")} << "block 0";
    // A start request in the middle of a transfer is answered with a new start reply, and the
    // image goes out from its beginning.
    QTest::newRow("start request") << QList<QByteArray>{hex("AAAA")} << "restart";
    QTest::newRow("noise then start request") << QList<QByteArray>{hex("123455AAAA")} << "restart";
    QTest::newRow("start request split") << QList<QByteArray>{hex("AA"), hex("AA")} << "restart";
    QTest::newRow("acceptance then start request") << QList<QByteArray>{hex("AA5501AAAAAA")} << "restart";
    QTest::newRow("wrong answer code") << QList<QByteArray>{hex("AA5502AA")} << "nothing";
    QTest::newRow("broken last byte") << QList<QByteArray>{hex("AA550155")} << "nothing";
    QTest::newRow("half acceptance") << QList<QByteArray>{hex("AA55")} << "nothing";
    // The third AA breaks the message and the fourth is saved as a head, so the parser waits for
    // more and nothing is sent.
    QTest::newRow("broken by AA in third place") << QList<QByteArray>{hex("AA55AAAA")} << "nothing";
    QTest::newRow("noise") << QList<QByteArray>{hex("0102030455")} << "nothing";
}

void TestFirmwareUpdate::parser()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QString, outcome);
    const QByteArray image = pattern(3000);
    startManualTransfer(image);
    // The spy is made after block 0 has arrived, so the read that brought the start request is not
    // in its count.
    QSignalSpy readSpy(port(), &QSerialPort::readyRead);
    const int before = loader_->received().size();
    for (const QByteArray& bytes : reads) {
        const int count = readSpy.count();
        loader_->inject(bytes);
        // Each piece is waited for before the next one is sent; otherwise two pieces could arrive
        // in one read and the row would no longer test the split.
        QVERIFY(waitForRead(readSpy, count));
    }

    if (outcome == QLatin1String("nothing")) {
        QVERIFY(quiet(before));
        return;
    }
    if (outcome == QLatin1String("restart")) {
        QVERIFY(loader_->waitForCount(Kind::StartReply, 2, 5000));
        // The block sent before the restart counts as well, so the second one is the first block
        // of the new run.
        QVERIFY(loader_->waitForCount(Kind::Block, 2, 5000));
        QCOMPARE(loader_->received(Kind::Block).last().bytes, SimulatedBootLoader::expectedBlock(image, 0));
        QTRY_COMPARE(status(), progress(3000, 0));
    } else {
        const int block = outcome == QLatin1String("block 1") ? 1 : 0;
        QVERIFY(loader_->waitForCount(Kind::Block, 2, 5000));
        QCOMPARE(loader_->received(Kind::Block).at(1).bytes, SimulatedBootLoader::expectedBlock(image, block * 1024));
        QTRY_COMPARE(status(), progress(3000, block * 1024));
    }
    // One outcome only.
    QVERIFY(quiet(loader_->received().size()));
}

// --- the sound behaviour where the design would harm a drive -------------------------------

void TestFirmwareUpdate::imageIsReadOnce()
{
    const QByteArray image = pattern(4000);
    startManualTransfer(image);
    // The file changes, shrinks and disappears while the transfer runs.
    const QString path = dir_->filePath(QStringLiteral("image.bin"));
    // The same name is written again, now with 1,500 bytes of another pattern, while block 0 of
    // the first version is still unanswered.
    QVERIFY(!file(QStringLiteral("image.bin"), pattern(1500, 99)).isEmpty());
    QVERIFY(loader_->answerHeldBlock());
    QVERIFY(loader_->waitForCount(Kind::Block, 2, 5000));
    QVERIFY(QFile::remove(path));
    loader_->setManual(false);
    QVERIFY(loader_->answerHeldBlock());
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, 5000));
    QCOMPARE(loader_->image(), padded(image));
    // 4,000 bytes are four blocks; a transfer that followed the file's new length would have ended
    // after two.
    QCOMPARE(loader_->count(Kind::Block), 4);
}

void TestFirmwareUpdate::newFileDuringTransferWaitsForTheNextStart()
{
    const QByteArray first = pattern(3000);
    const QByteArray second = pattern(2100, 55);
    startManualTransfer(first);
    // The choice is accepted while block 0 of the first image is out. The running transfer must go
    // on with the image it started with, since a mixture of both would still have valid check
    // bytes.
    choose(file(QStringLiteral("second.bin"), second));
    loader_->setManual(false);
    QVERIFY(loader_->answerHeldBlock());
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, 5000));
    QCOMPARE(loader_->image(), padded(first));

    loader_->setExpectedImage(second);
    loader_->sendStartRequest();
    // The count runs on over both transfers, so the second end marker belongs to the second image.
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 2, 5000));
    QCOMPARE(loader_->image(), padded(second));
}

void TestFirmwareUpdate::noImageNoAnswer()
{
    openLine();
    loader_->sendStartRequest();
    // The status tells that the request was read, so the silence checked next is a decision of the
    // dialog and not a request still on its way.
    QTRY_COMPARE_WITH_TIMEOUT(status(), kChooseFirst, 5000);
    QVERIFY(quiet(0));

    const QByteArray image = pattern(1500);
    loader_->setExpectedImage(image);
    choose(file(QStringLiteral("image.bin"), image));
    loader_->sendStartRequest();
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, 5000));
    QCOMPARE(loader_->image(), padded(image));
}

void TestFirmwareUpdate::unansweredStartRequestEndsTheTransfer()
{
    startManualTransfer(pattern(3000));
    const int before = loader_->received().size();
    // Choosing in the middle of a transfer drops the image meant for the next start; the running
    // transfer keeps its own until the start request below ends it.
    choose(QString()); // cancelled: the image is dropped
    QVERIFY(answerer_->waitForCount(2));
    loader_->sendStartRequest();
    QTRY_COMPARE_WITH_TIMEOUT(status(), kChooseFirst, 5000);
    QVERIFY(quiet(before));
    // The boot loader began anew without an answer: the old transfer's blocks stay home.
    QSignalSpy readSpy(port(), &QSerialPort::readyRead);
    // An acceptance would have released block 1 of the old transfer. It must have no effect,
    // because the boot loader has started over and expects block 0.
    loader_->inject(QByteArray::fromHex("AA5501AA"));
    QVERIFY(waitForRead(readSpy, 0));
    QVERIFY(quiet(before));
}

void TestFirmwareUpdate::pauseAfterStartReply_data()
{
    QTest::addColumn<QByteArray>("duringPause");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("a second start request") << QByteArray::fromHex("AAAA");
    QTest::newRow("an acceptance") << QByteArray::fromHex("AA5501AA");
    QTest::newRow("a refusal") << QByteArray::fromHex("AA55FFAA");
}

void TestFirmwareUpdate::pauseAfterStartReply()
{
    QFETCH(QByteArray, duringPause);
    const QByteArray image = pattern(2500);
    loader_->setExpectedImage(image);
    loader_->setManual(true);
    openLine();
    choose(file(QStringLiteral("image.bin"), image));
    // Made before the start request, so that request is the first read in the count. The bytes
    // sent during the pause are the second, which is why the wait below starts from 1.
    QSignalSpy readSpy(port(), &QSerialPort::readyRead);
    loader_->sendStartRequest();
    QVERIFY(loader_->waitForCount(Kind::StartReply, 1, 5000));
    const bool restart = duringPause == QByteArray::fromHex("AAAA");
    if (restart)
        loader_->sendStartRequest();
    else if (!duringPause.isEmpty())
        loader_->inject(duringPause);
    if (!duringPause.isEmpty())
        QVERIFY(waitForRead(readSpy, 1));

    QVERIFY(loader_->waitForCount(Kind::Block, 1, 5000));
    QVERIFY(quiet(loader_->received().size()));
    const QList<SimulatedBootLoader::Received> replies = loader_->received(Kind::StartReply);
    const QList<SimulatedBootLoader::Received> blocks = loader_->received(Kind::Block);
    QCOMPARE(replies.size(), restart ? 2 : 1);
    // Whatever arrives during the pause, block 0 goes out once: replies are ignored, and a second
    // request starts the pause again in place of adding a second one.
    QCOMPARE(blocks.size(), 1);
    QCOMPARE(blocks.first().bytes, SimulatedBootLoader::expectedBlock(image, 0));
    // If the second request had missed the pause, this row would be testing an ordinary restart,
    // so the two replies must lie less than the pause apart. Times are in microseconds, hence the
    // factor 1000.
    if (restart)
        QVERIFY2(replies.at(1).timeUs - replies.at(0).timeUs < Firmware_update::kStartPauseMs * 1000,
                 "the second start request came too late to fall into the pause");
    // Block 0 follows the last start reply by the pause (the reply is seen a moment after
    // the pause began).
    const qint64 afterReplyUs = blocks.first().timeUs - replies.last().timeUs;
    // Twenty milliseconds are allowed below the pause, for the reply may be noted late while the
    // dialog's timer already runs.
    QVERIFY2(afterReplyUs >= (Firmware_update::kStartPauseMs - 20) * 1000, qPrintable(QString::number(afterReplyUs)));
    QVERIFY2(afterReplyUs < 5000 * 1000, qPrintable(QString::number(afterReplyUs)));

    loader_->setManual(false);
    QVERIFY(loader_->answerHeldBlock());
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, 5000));
    QCOMPARE(loader_->image(), padded(image));
}

void TestFirmwareUpdate::parserStartsAfreshPerOpening_data()
{
    QTest::addColumn<bool>("newDialog");
    QTest::newRow("port opened again") << false;
    QTest::newRow("a new dialog") << true;
}

void TestFirmwareUpdate::parserStartsAfreshPerOpening()
{
    QFETCH(bool, newDialog);
    const QByteArray image = pattern(2000);
    startManualTransfer(image);
    // Half a message is left in the parser when the line is given up.
    QSignalSpy readSpy(port(), &QSerialPort::readyRead);
    // With AA 55 left over, the first AA of a start request would break the old message and the
    // second would be saved as a head, so the request would go unanswered.
    loader_->inject(QByteArray::fromHex("AA55"));
    QVERIFY(waitForRead(readSpy, 0));
    if (newDialog) {
        QVERIFY(dialog()->close());
        // The new dialog is built before reset() deletes the old one, so both exist for a moment.
        // The old one was closed above, which leaves the port free for the new one.
        dialog_.reset(new Firmware_update(nullptr));
        openLine();
        choose(file(QStringLiteral("image.bin"), image));
    } else {
        // Opening the port again keeps the chosen image: this branch chooses no file, yet the
        // transfer below must be answered.
        QTest::mouseClick(widget<QPushButton>("Button_openCom"), Qt::LeftButton);
        QVERIFY(port()->isOpen());
    }
    // The counts start from zero here, so the start reply waited for cannot be the one of the
    // first transfer.
    loader_->clearRecord();
    loader_->setManual(false);
    loader_->sendStartRequest();
    QVERIFY(loader_->waitForCount(Kind::StartReply, 1, 5000));
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, 5000));
    QCOMPARE(loader_->image(), padded(image));
}

void TestFirmwareUpdate::repliesBeforeAnyStartRequestAreIgnored_data()
{
    replyRows();
}

void TestFirmwareUpdate::repliesBeforeAnyStartRequestAreIgnored()
{
    QFETCH(QByteArray, reply);
    openLine();
    choose(file(QStringLiteral("image.bin"), pattern(3000)));
    QSignalSpy readSpy(port(), &QSerialPort::readyRead);
    // No start request came before this reply, so there is no block it could refer to and nothing
    // may be sent, although the port is open and an image is chosen.
    loader_->inject(reply);
    QVERIFY(waitForRead(readSpy, 0));
    QVERIFY(quiet(0));
    QCOMPARE(status(), QStringLiteral("显示完毕"));
}

void TestFirmwareUpdate::repliesAfterTheEndMarker_data()
{
    replyRows();
}

void TestFirmwareUpdate::repliesAfterTheEndMarker()
{
    QFETCH(QByteArray, reply);
    const QByteArray image = pattern(1100);
    loader_->setExpectedImage(image);
    openLine();
    choose(file(QStringLiteral("image.bin"), image));
    loader_->sendStartRequest();
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, 5000));
    const int blocks = loader_->count(Kind::Block);
    for (int n = 2; n <= 4; ++n) {
        loader_->inject(reply);
        // After the end marker each reply brings the marker once more, be it an acceptance or a
        // refusal, and no block is sent again. The first marker came with the transfer, so the
        // count goes on from 2 to 4.
        QVERIFY(loader_->waitForCount(Kind::EndMarker, n, 5000));
        QCOMPARE(status(), kComplete);
    }
    QCOMPARE(loader_->count(Kind::Block), blocks);
    QCOMPARE(loader_->image(), padded(image));
}

void TestFirmwareUpdate::underTheMainWindow()
{
    // The program's own dialog: a child of the main window, whose threads and pacer run on.
    dialog_.reset();
    ProgramFixture program;
    // Both answerers would react to the same file dialog, so the program's own is switched off.
    program.answerer.setEnabled(false); // this suite's answerer serves the dialog
    // The QPointer turns null when the dialog is deleted, which is how the test sees below that
    // the main window took it along.
    QPointer<Firmware_update> owned = new Firmware_update(program.window);
    dialog_.reset(owned.data());
    QCOMPARE(dialog()->parent(), program.window);
    // A dialog with a parent is still a window of its own and not a part of the parent's surface.
    QVERIFY(dialog()->isWindow());
    const QByteArray image = pattern(6000);
    loader_->setExpectedImage(image);
    openLine();
    QVERIFY(line_->waitForBaudRate(115200, 2000));
    choose(file(QStringLiteral("image.bin"), image));
    QCOMPARE(answerer_->last().parent, dialog());
    loader_->sendStartRequest();
    QVERIFY(loader_->waitForCount(Kind::EndMarker, 1, kTransferTimeoutMs));
    QCOMPARE(loader_->image(), padded(image));

    // It goes with the main window, and its port with it.
    (void)dialog_.release();
    program.destroyWindow();
    QVERIFY(owned.isNull());
    // The initial speed is back on the line, so the port was closed together with the deleted
    // dialog.
    QVERIFY(line_->waitForBaudRate(PtyPair::kInitialBaud, 2000));
}

// Widgets need a QApplication, which this main creates before the tests run.
QTEST_MAIN(TestFirmwareUpdate)
#include "tst_firmware_update.moc"
