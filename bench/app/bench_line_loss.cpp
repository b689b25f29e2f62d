// When the line goes away or the user leaves. The CPU the device thread uses in the 3 s
// after the drive's line hangs up (its port in the device thread, the pacer polling on),
// and the CPU of the GUI thread in the 3 s after the boot loader's line hangs up under
// the firmware dialog; and, for a close during a single search, an ID-range scan and a
// firmware transfer, how long the close takes, when the work ends after it began and when
// the window is gone (what the program does before it exits). One iteration each; the
// figures are counters.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "CKestro_RV.h"
#include "CloseDuringWork.h"
#include "CpuTime.h"
#include "ModalDialogAnswerer.h"
#include "ProgramFixture.h"
#include "PtyPair.h"
#include "SimulatedBootLoader.h"
#include "TestFiles.h"
#include "firmware_update.h"
#include "mainwindow.h"

namespace {
constexpr int kWatchMs = 3000;

// CPU of a thread over the watch while the GUI thread runs its events, as % of a core.
double cpuPercentOver(QObject* inThread)
{
    const double before = CpuTime::threadSecondsOf(inThread);
    QTest::qWait(kWatchMs);
    return (CpuTime::threadSecondsOf(inThread) - before) * 1000.0 / kWatchMs * 100.0;
}

void BM_DeviceThreadAfterHangUp(benchmark::State& state)
{
    for (auto _ : state) {
        ProgramFixture f;
        if (!f.openLine() || !f.waitUntilOperable()) {
            state.SkipWithError("the drive did not answer");
            return;
        }
        f.sim.reset();
        f.pty.hangUp();
        state.counters["device_cpu_pct"] = cpuPercentOver(f.window->drive);
    }
}
BENCHMARK(BM_DeviceThreadAfterHangUp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirmwareDialogAfterHangUp(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        auto line = std::make_unique<PtyPair>();
        auto loader = std::make_unique<SimulatedBootLoader>(*line);
        ModalDialogAnswerer answerer;
        Firmware_update dialog(nullptr);
        dialog.show();
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_com"));
        combo->addItem(line->slavePath());
        combo->setCurrentIndex(combo->count() - 1);
        dialog.findChild<QPushButton*>(QStringLiteral("Button_openCom"))->click();
        const QString image = dir.filePath(QStringLiteral("image.bin"));
        TestFiles::write(image, QByteArray(5000, char(0x5A)));
        answerer.queueFileName(image);
        dialog.findChild<QPushButton*>(QStringLiteral("Button_OpenFile"))->click();
        // Block 0 is out and waits for its answer when the line goes.
        loader->setManual(true);
        loader->sendStartRequest();
        if (!loader->waitForCount(SimulatedBootLoader::Kind::Block, 1, ProgramFixture::kWaitMs)) {
            state.SkipWithError("the transfer did not start");
            return;
        }
        loader.reset();
        line->hangUp();
        state.counters["gui_cpu_pct"] = cpuPercentOver(&dialog);
    }
}
BENCHMARK(BM_FirmwareDialogAfterHangUp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CloseDuringWork(benchmark::State& state)
{
    const auto work = static_cast<CloseDuringWork::Work>(state.range(0));
    for (auto _ : state) {
        ProgramFixture f;
        CloseDuringWork close(f);
        const QString failure = close.run(work);
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
        QElapsedTimer destroy;
        destroy.start();
        f.destroyWindow();
        state.counters["close_ms"] = double(close.closeMs);
        state.counters["work_end_ms"] = double(close.workEndedMs);
        state.counters["exit_ms"] = double(close.workEndedMs + destroy.elapsed());
    }
}
BENCHMARK(BM_CloseDuringWork)
    ->ArgName("search0_scan1_firmware2")
    ->Arg(int(CloseDuringWork::Work::Search))
    ->Arg(int(CloseDuringWork::Work::Scan))
    ->Arg(int(CloseDuringWork::Work::Firmware))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
}
