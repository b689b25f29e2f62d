// The firmware dialog's turnaround per block: from an acceptance written by the boot
// loader to the next 1025-byte block complete on its side of the line, for a 256 KiB
// image. One iteration is one whole transfer; its time is the mean turnaround per block.
// The counters give the median and 99th percentile over all blocks of all iterations and
// the median as a share of the 89 ms one block takes on the 115200-baud line.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ModalDialogAnswerer.h"
#include "PtyPair.h"
#include "SimulatedBootLoader.h"
#include "firmware_update.h"

namespace {
constexpr int kImageBytes = 256 * 1024;
// 1025 bytes of 10 bits each at 115200 baud.
constexpr double kBlockLineTimeUs = 1025.0 * 10.0 / 115200.0 * 1e6;

double percentile(std::vector<qint64> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t at = std::min(samples.size() - 1, static_cast<size_t>(p * static_cast<double>(samples.size() - 1) + 0.5));
    return static_cast<double>(samples[at]);
}

void BM_FirmwareBlockTurnaround(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    {
        QByteArray image(kImageBytes, Qt::Uninitialized);
        for (int i = 0; i < kImageBytes; ++i)
            image[i] = static_cast<char>((i * 31 + 7) & 0xFF);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size()) {
            state.SkipWithError("cannot write the image file");
            return;
        }
    }
    PtyPair line;
    if (!line.isValid()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    SimulatedBootLoader loader(line);
    ModalDialogAnswerer answerer;
    Firmware_update dialog(nullptr);
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_com"));
    combo->addItem(line.slavePath());
    combo->setCurrentIndex(combo->count() - 1);
    dialog.findChild<QPushButton*>(QStringLiteral("Button_openCom"))->click();
    answerer.queueFileName(path);
    dialog.findChild<QPushButton*>(QStringLiteral("Button_OpenFile"))->click();

    std::vector<qint64> all;
    for (auto _ : state) {
        loader.clearRecord();
        loader.sendStartRequest();
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (loader.count(SimulatedBootLoader::Kind::EndMarker) > 0)
                loop.quit();
        });
        check.start(5);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        const QList<qint64> samples = loader.turnaroundsNs();
        if (loader.count(SimulatedBootLoader::Kind::EndMarker) == 0 || samples.isEmpty()) {
            state.SkipWithError("the transfer did not complete");
            return;
        }
        qint64 sum = 0;
        for (const qint64 s : samples) {
            sum += s;
            all.push_back(s);
        }
        state.SetIterationTime(static_cast<double>(sum) / static_cast<double>(samples.size()) / 1e9);
    }
    const double medianUs = percentile(all, 0.5) / 1000.0;
    state.counters["blocks"] = static_cast<double>(all.size());
    state.counters["median_us"] = medianUs;
    state.counters["p99_us"] = percentile(all, 0.99) / 1000.0;
    state.counters["max_us"] = percentile(all, 1.0) / 1000.0;
    state.counters["median_of_line_pct"] = medianUs / kBlockLineTimeUs * 100.0;
}
BENCHMARK(BM_FirmwareBlockTurnaround)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
