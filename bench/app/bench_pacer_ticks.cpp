// The pacer's timing in the program: ticks at 10 ms in the pacer thread while the GUI
// thread repaints the live chart with the drive's status replies (100 samples/s, a
// simulated drive at 921600 baud on the pty), and the time from a control-panel write
// to its frame on the wire. Tick intervals are reported as ratios to the period.
//
// While the drive may be operated every tick emits exactly one command, so the times of
// the pacer's emits are the times of its ticks.

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>
#include <QSlider>
#include <QtCharts/QChartView>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "ChartView.h"
#include "PaintCounter.h"
#include "ProgramFixture.h"
#include "mainwindow.h"
#include "mytimer.h"

namespace {

constexpr int kPeriodMs = 10;
constexpr int kBaudCode921600 = 3;
constexpr int kWriteEveryMs = 97;    // control-panel writes, off the tick grid

qint64 steadyNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Times of the pacer's emits, written in the pacer thread only.
class TickLog
{
public:
    explicit TickLog(size_t capacity) : times_(capacity) {}
    void add()
    {
        const size_t i = count_.load(std::memory_order_relaxed);
        if (i < times_.size()) {
            times_[i] = steadyNs();
            count_.store(i + 1, std::memory_order_release);
        }
    }
    std::vector<qint64> times() const
    {
        return {times_.begin(), times_.begin() + count_.load(std::memory_order_acquire)};
    }

private:
    std::vector<qint64> times_;
    std::atomic<size_t> count_{0};
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void BM_PacerTicksWhileChartRepaints(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    const int batch = int(state.range(1));
    for (auto _ : state) {
        ProgramFixture f;
        f.sim->setBaudCode(kBaudCode921600);
        if (!f.openLine(921600) || !f.waitUntilOperable()) {
            state.SkipWithError("the simulated drive did not answer");
            return;
        }
        f.window->liveChart->set_numPointRefresh(batch);
        PaintCounter paints;
        f.window->liveChart->chartView->viewport()->installEventFilter(&paints);

        TickLog ticks(size_t(seconds) * 1000 / kPeriodMs * 2 + 1000);
        QObject::connect(f.window->pacer, &mytimer::ControlDrv_V0_Signal, f.window->pacer,
                         [&ticks](int, int) { ticks.add(); }, Qt::DirectConnection);
        f.sim->clearLog();

        // Control-panel writes: distinct positions, each timed on the drive's clock.
        struct Write { qint64 atMs; int value; };
        std::vector<Write> writes;
        auto* slider = f.window->findChild<QSlider*>(QStringLiteral("Slider_Pos"));
        QTimer writer;
        writer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&writer, &QTimer::timeout, [&] {
            const int value = 500 + int(writes.size() % 1000);
            writes.push_back({f.sim->nowMs(), value});
            slider->setValue(value);
        });
        writer.start(kWriteEveryMs);
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        writer.stop();
        QObject::disconnect(f.window->pacer, &mytimer::ControlDrv_V0_Signal, f.window->pacer, nullptr);
        ProgramFixture::settle(100);

        // Tick intervals.
        const std::vector<qint64> t = ticks.times();
        std::vector<double> ratios;
        double longestGapMs = 0;
        int over20 = 0;
        for (size_t i = 1; i < t.size(); ++i) {
            const double ms = double(t[i] - t[i - 1]) / 1e6;
            ratios.push_back(ms / kPeriodMs);
            longestGapMs = std::max(longestGapMs, ms);
            over20 += ms > 20.0;
        }

        // Write to wire: the first position frame with the written value.
        std::vector<double> latencies;
        const QList<SimulatedRequest> positions = f.requestsOf(CKestro_RV::FRAME_CMD_POS);
        int missing = 0;
        int from = 0;
        for (const Write& w : writes) {
            bool found = false;
            for (int i = from; i < positions.size() && !found; ++i) {
                if (ProgramFixture::wordOf(positions[i]) == w.value && positions[i].timeMs >= w.atMs) {
                    latencies.push_back(double(positions[i].timeMs - w.atMs));
                    from = i + 1;
                    found = true;
                }
            }
            missing += !found;
        }

        state.counters["ticks"] = double(t.size());
        state.counters["tick_mean_ratio"] =
            t.size() > 1 ? double(t.back() - t.front()) / 1e6 / double(t.size() - 1) / kPeriodMs : 0;
        state.counters["tick_p50_ratio"] = percentile(ratios, 0.50);
        state.counters["tick_p99_ratio"] = percentile(ratios, 0.99);
        state.counters["tick_max_ratio"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
        state.counters["longest_gap_ms"] = longestGapMs;
        state.counters["gaps_over_20ms"] = over20;
        state.counters["chart_paints_per_s"] = double(paints.paints) / seconds;
        state.counters["status_replies_per_s"] = double(f.statusRequestCount()) / seconds;
        state.counters["writes"] = double(writes.size());
        state.counters["writes_missing"] = missing;
        state.counters["write_to_wire_p50_ms"] = percentile(latencies, 0.50);
        state.counters["write_to_wire_p99_ms"] = percentile(latencies, 0.99);
        state.counters["write_to_wire_max_ms"] =
            latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    }
}
// Arguments: seconds, chart refresh batch (20 as the searches set it at 921600 baud; 1,
// a repaint every third sample, as the heaviest the program uses).
BENCHMARK(BM_PacerTicksWhileChartRepaints)
    ->Args({20, 20})
    ->Args({20, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The cost of one tick's decision while a pattern runs (the lock, the step, the cut).
void BM_PacerCoreTick(benchmark::State& state)
{
    PacerCore core;
    MotionPattern::TableRow row;
    row.patternIndex = int(state.range(0));
    row.max = QStringLiteral("2000");
    row.min = QStringLiteral("0");
    row.interval = QStringLiteral("2000");
    row.period = QStringLiteral("5000");
    row.count = QStringLiteral("20");
    core.startPattern(MotionPattern::fromTableRow(row));
    std::atomic<quint16> running{1};
    PacerCore::Owner owner{[] { return true; }, &running};
    for (auto _ : state) {
        benchmark::DoNotOptimize(core.tick(owner, kPeriodMs));
        running = 1;
    }
}
BENCHMARK(BM_PacerCoreTick)->DenseRange(0, 3);

} // namespace
