// GUI-thread cost of feeding the live chart as the program does: 100 samples/s, five series
// (two hidden), the view shown offscreen and painted after each refresh. One benchmark
// iteration is one simulated second of feed; a long run covers one simulated hour.

#include <benchmark/benchmark.h>

#include "CChart_Kst.h"
#include "ChartView.h"
#include "PaintCounter.h"
#include "ProgramChart.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QtCharts/QLineSeries>

#include <cmath>
#include <ctime>

namespace {

constexpr int kSamplesPerSecond = 100;
constexpr qint64 kStepMs = 1000 / kSamplesPerSecond;

// Feeds one sample the way the drive object's status replies arrive, then lets the event
// loop run (so a refresh is painted before the next sample).
struct Feeder
{
    explicit Feeder(int batch, bool painted = true) : paint(painted)
    {
        p.chart->set_numPointRefresh(batch);
        if (!QTest::qWaitForWindowExposed(p.owner))
            qWarning("chart window not exposed");
        p.chart->chartView->viewport()->installEventFilter(&counter);
        t = QDateTime::currentMSecsSinceEpoch();
    }

    void one()
    {
        const double phase = double(n++) * 0.01;
        const double pos = 1000 + 800 * std::sin(phase);
        p.chart->Update_data_Slot(t, {pos, pos - 5, 300 + 50 * std::cos(phase * 3), 2000, 5});
        t += kStepMs;
        if (paint)
            QCoreApplication::processEvents();
    }

    void seconds(int s)
    {
        for (int i = 0; i < s * kSamplesPerSecond; ++i)
            one();
    }

    bool paint = true;
    ProgramChart p;
    PaintCounter counter;
    qint64 t = 0;
    qint64 n = 0;
};

// The timed feed of the per-second benchmark. Out of line so that an instruction count can
// take it alone, unaffected by the machine's load:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*feedMeasured*' ...
Q_NEVER_INLINE void feedMeasured(Feeder& f, int seconds)
{
    f.seconds(seconds);
}

double processCpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

double residentMiB()
{
#ifdef Q_OS_LINUX
    QFile f(QStringLiteral("/proc/self/statm"));
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = f.readAll().split(' ');
        if (parts.size() > 1)
            return parts[1].toDouble() * 4096.0 / (1024.0 * 1024.0);
    }
#endif
    return 0;
}

// One iteration = one simulated second at 100 samples/s.
void BM_ChartFeedSecond(benchmark::State& state)
{
    Feeder f(int(state.range(0)), state.range(1) != 0);
    f.seconds(15);   // series filled to the 10 s kept
    const qint64 paints0 = f.counter.paints;
    const double cpu0 = processCpuSeconds();
    for (auto _ : state)
        feedMeasured(f, 1);
    const double cpu = processCpuSeconds() - cpu0;
    const double secs = double(state.iterations());
    state.counters["core_pct"] = 100.0 * cpu / secs;
    state.counters["paints_per_s"] = double(f.counter.paints - paints0) / secs;
    state.counters["refresh_per_s"] = double(kSamplesPerSecond) / (state.range(0) + 2);
    state.counters["points_s0"] = f.p.chart->seriesAt(0)->count();
}
// Second argument 0: no event processing, so nothing is painted (the feed and Qt Charts'
// geometry only).
BENCHMARK(BM_ChartFeedSecond)->Args({10, 1})->Args({20, 1})->Args({1, 1})->Args({10, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// One simulated hour at the program's batch: point counts, memory and refresh cost per
// minute.
void BM_ChartFeedHour(benchmark::State& state)
{
    for (auto _ : state) {
        Feeder f(10);
        int maxPoints = 0;
        double rssWarm = 0;
        double rssMax = 0;
        double firstMinuteMs = 0;
        double lastMinuteMs = 0;
        double worstMinuteMs = 0;
        double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
        for (int minute = 0; minute < 60; ++minute) {
            const double cpu0 = processCpuSeconds();
            for (int s = 0; s < 60; ++s) {
                f.seconds(1);
                for (int i = 0; i < 5; ++i)
                    maxPoints = qMax(maxPoints, f.p.chart->seriesAt(i)->count());
            }
            const double ms = (processCpuSeconds() - cpu0) * 1000.0;
            if (minute == 0)
                firstMinuteMs = ms;
            if (minute == 1)
                rssWarm = residentMiB();
            if (minute >= 1) {
                rssMax = qMax(rssMax, residentMiB());
                worstMinuteMs = qMax(worstMinuteMs, ms);
                sumX += minute;
                sumY += ms;
                sumXY += minute * ms;
                sumXX += double(minute) * minute;
            }
            lastMinuteMs = ms;
        }
        const double k = 59;
        const double slope = (k * sumXY - sumX * sumY) / (k * sumXX - sumX * sumX);
        state.counters["max_points"] = maxPoints;
        state.counters["rss_warm_MiB"] = rssWarm;
        state.counters["rss_max_MiB"] = rssMax;
        state.counters["rss_end_MiB"] = residentMiB();
        state.counters["min1_cpu_ms"] = firstMinuteMs;
        state.counters["min60_cpu_ms"] = lastMinuteMs;
        state.counters["worst_min_cpu_ms"] = worstMinuteMs;
        state.counters["slope_ms_per_min"] = slope;
        state.counters["mean_core_pct"] = sumY / k / 600.0;
    }
}
BENCHMARK(BM_ChartFeedHour)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
