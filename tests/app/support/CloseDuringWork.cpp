/*
 * Starts a search, an ID scan or a firmware transfer in the fixture's window and closes that
 * window while the work is under way. run() mutes the simulated drive, starts the clock and clicks
 * the dialog's button; the close then comes from a timer armed before the click or, for the
 * firmware, from run() itself after three blocks. closeNow() notes the time and the request and
 * block counts, and the later counts are differences from these. A closedAt_ still at -1 tells
 * run() that no close took place.
 */
#include "CloseDuringWork.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ProgramFixture.h"
#include "TestFiles.h"
#include "firmware_update.h"
#include "form_connect.h"
#include "form_connect_mult.h"
#include "mainwindow.h"

namespace {
// Into the search and the scan: the first probe is under way or over by then.
constexpr int kSearchCloseAfterMs = 600;
constexpr int kScanCloseAfterMs = 1000;
constexpr int kScanRateIndex = 2; // 115200
constexpr int kImageBytes = 256 * 1024;
// The boot loader answers a byte at a time, this far apart.
constexpr int kLoaderByteGapMs = 5;
constexpr int kBlocksBeforeClose = 3;

void choosePort(QComboBox* combo, const QString& port)
{
    combo->addItem(port);
    combo->setCurrentIndex(combo->count() - 1);
}
}

// loader_ is built on loaderLine_, which works because the header declares the line first; members
// are initialised in declaration order.
CloseDuringWork::CloseDuringWork(ProgramFixture& f)
    : f_(f)
    , loader_(loaderLine_)
{
}

void CloseDuringWork::closeNow()
{
    closedAt_ = clock_.elapsed();
    f_.window->close();
    closeMs = clock_.elapsed() - closedAt_;
    requestsAfterClose = f_.sim->requestCount();
    blocksAfterClose = loader_.count(SimulatedBootLoader::Kind::Block);
}

QString CloseDuringWork::run(Work work)
{
    MainWindow* w = f_.window;
    if (!loaderLine_.isValid() || !dir_.isValid())
        return QStringLiteral("no line for the boot loader or no folder for the image");
    f_.sim->setMuted(true);
    clock_.start();
    closedAt_ = -1;
    switch (work) {
    case Work::Search: {
        auto* dialog = new form_connect(w);
        dialog->show();
        choosePort(dialog->portCombo, f_.pty.slavePath());
        // Armed before the click, since the work runs inside the click: mouseClick() returns only
        // when the work is over, and the timer fires from the events handled meanwhile.
        QTimer::singleShot(kSearchCloseAfterMs, [this] { closeNow(); });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button_search")), Qt::LeftButton);
        break;
    }
    case Work::Scan: {
        auto* dialog = new form_connect_mult(w);
        dialog->show();
        choosePort(dialog->portCombo, f_.pty.slavePath());
        dialog->baudCombo->setCurrentIndex(kScanRateIndex);
        dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_ID"))->setText(QStringLiteral("1-254"));
        QTimer::singleShot(kScanCloseAfterMs, [this] { closeNow(); });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button_search")), Qt::LeftButton);
        break;
    }
    case Work::Firmware: {
        auto* dialog = new Firmware_update(w);
        dialog->show();
        choosePort(dialog->findChild<QComboBox*>(QStringLiteral("comboBox_com")), loaderLine_.slavePath());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button_openCom")), Qt::LeftButton);
        const QString image = dir_.filePath(QStringLiteral("image.bin"));
        if (!TestFiles::write(image, QByteArray(kImageBytes, char(0x5A))))
            return QStringLiteral("the image file could not be written");
        // The answer has to be queued before the click that asks for the file.
        f_.answerer.queueFileName(image);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button_OpenFile")), Qt::LeftButton);
        loader_.setSplitMessages(kLoaderByteGapMs);
        loader_.sendStartRequest();
        if (!loader_.waitForCount(SimulatedBootLoader::Kind::Block, kBlocksBeforeClose, ProgramFixture::kWaitMs))
            return QStringLiteral("the transfer did not start");
        closeNow();
        break;
    }
    }
    if (closedAt_ < 0)
        return QStringLiteral("the work ended before the close came");
    // Counted from the start of the close, so this includes closeMs.
    workEndedMs = clock_.elapsed() - closedAt_;
    return QString();
}

int CloseDuringWork::requestsSinceClose() const
{
    return f_.sim->requestCount() - requestsAfterClose;
}

int CloseDuringWork::blocksSinceClose() const
{
    return loader_.count(SimulatedBootLoader::Kind::Block) - blocksAfterClose;
}
