// Soak of the program: the real main window with its threads, connected through the
// single-drive search at 921600 baud to a simulated drive on a pty, a sine pattern
// running for KST_SOAK_SECONDS (600 by default). Reports resident memory at the start
// and the end, CPU as % of one core (the whole process, the GUI thread, the device and
// pacer threads, and the simulated drive's thread, which shares the process and is no
// part of the program), and the status requests the drive received against the status
// replies the program decoded.
//
//   KST_SOAK_SECONDS=60 build/bench/bench_program_soak

#include <benchmark/benchmark.h>

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>

#if defined(__unix__)
#include <unistd.h>
#endif

#include "CKestro_RV.h"
#include "CpuTime.h"
#include "ProgramFixture.h"
#include "ProgramFonts.h"
#include "ProgramUser.h"
#include "StartSinePattern.h"
#include "mainwindow.h"
#include "mytimer.h"

namespace {

constexpr int kBaudRate = 921600;
constexpr int kBaudCode921600 = 3;
constexpr int kSinePeriodMs = 4000;
constexpr int kWarmUpMs = 10000;       // chart buffers and caches settle before the start figure
constexpr int kSampleEveryMs = 5000;   // resident memory samples and log trimming

int soakSeconds()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("KST_SOAK_SECONDS", &ok);
    return ok && s > 0 ? s : 600;
}

double residentMiB()
{
#if defined(__linux__)
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

struct CpuMark
{
    double process = 0;
    double gui = 0;
    double device = 0;
    double pacer = 0;
    double simulated = 0;
};

void BM_ProgramSoak(benchmark::State& state)
{
    const int seconds = soakSeconds();
    // The fonts as the program's main sets them up.
    ProgramFonts::install();
    for (auto _ : state) {
        ProgramUser user;
        ProgramFixture& f = user.f;
        f.sim->setBaudCode(kBaudCode921600);

        // What reaches the drive is counted as it arrives, in the simulated drive's thread,
        // which also notes its own CPU time there; the log itself is trimmed as it goes.
        std::atomic<long> statusRequests{0};
        std::atomic<long> requests{0};
        std::atomic<double> simulatedCpu{0};
        f.sim->setRequestFilter([&](const SimulatedRequest& r) {
            ++requests;
            if (ProgramFixture::controlOpcode(r) == CKestro_RV::OP_STATUS)
                ++statusRequests;
            simulatedCpu = CpuTime::threadSeconds();
            return true;
        });
        // Status replies the program decoded (each one feeds the chart).
        std::atomic<long> statusReplies{0};
        QObject::connect(f.window->drive, QOverload<qlonglong, QList<double>>::of(&CKestro_RV::showDataOnChart),
                         f.window->drive, [&statusReplies](qlonglong, QList<double>) { ++statusReplies; },
                         Qt::DirectConnection);

        if (!user.connect(QString::number(kBaudRate)).isEmpty() || !f.waitUntilOperable()) {
            state.SkipWithError("the search did not connect to the simulated drive at 921600 baud");
            return;
        }
        const int cycles = seconds * 1000 / kSinePeriodMs + 10;
        if (!startSinePattern(f.window, kSinePeriodMs, cycles)) {
            state.SkipWithError("the sine pattern did not start");
            return;
        }
        double peakMiB = 0;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            peakMiB = std::max(peakMiB, residentMiB());
            f.sim->clearLog();
        });
        sampler.start(kSampleEveryMs);
        ProgramFixture::settle(kWarmUpMs);

        auto mark = [&f, &simulatedCpu] {
            CpuMark m;
            m.process = CpuTime::processSeconds();
            m.gui = CpuTime::threadSeconds();
            m.device = CpuTime::threadSecondsOf(f.window->drive);
            m.pacer = CpuTime::threadSecondsOf(f.window->pacer);
            m.simulated = simulatedCpu;
            return m;
        };
        const double startMiB = residentMiB();
        peakMiB = startMiB;
        const long requestsAtStart = statusRequests;
        const long repliesAtStart = statusReplies;
        const long allAtStart = requests;
        const CpuMark c0 = mark();
        const qint64 t0 = f.sim->nowMs();

        ProgramFixture::settle(seconds * 1000);

        const CpuMark c1 = mark();
        const double wallS = double(f.sim->nowMs() - t0) / 1000.0;
        const double endMiB = residentMiB();
        peakMiB = std::max(peakMiB, endMiB);
        const bool stillRunning = f.window->patternRunning == 1;
        const int cycleCount = f.window->pacer->cycleCount;
        // The last requests' replies arrive once the pacer holds.
        f.holdPacer();
        ProgramFixture::settle(300);
        sampler.stop();
        const long requested = statusRequests - requestsAtStart;
        const long received = statusReplies - repliesAtStart;

        auto pct = [wallS](double a, double b) { return 100.0 * (b - a) / wallS; };
        state.counters["seconds"] = wallS;
        state.counters["rss_start_MiB"] = startMiB;
        state.counters["rss_end_MiB"] = endMiB;
        state.counters["rss_peak_MiB"] = peakMiB;
        state.counters["rss_growth_pct"] = startMiB > 0 ? 100.0 * (endMiB - startMiB) / startMiB : 0;
        state.counters["cpu_process_pct"] = pct(c0.process, c1.process);
        state.counters["cpu_gui_thread_pct"] = pct(c0.gui, c1.gui);
        state.counters["cpu_device_thread_pct"] = pct(c0.device, c1.device);
        state.counters["cpu_pacer_thread_pct"] = pct(c0.pacer, c1.pacer);
        state.counters["cpu_simulated_drive_pct"] = pct(c0.simulated, c1.simulated);
        state.counters["cpu_program_pct"] =
            pct(c0.process, c1.process) - pct(c0.simulated, c1.simulated);
        state.counters["requests_per_s"] = double(requests - allAtStart) / wallS;
        state.counters["status_requested"] = double(requested);
        state.counters["status_replies"] = double(received);
        state.counters["status_lost"] = double(requested - received);
        state.counters["missed_replies_now"] = double(f.window->drive->missedReplies.load());
        state.counters["pattern_cycle"] = cycleCount;
        state.counters["pattern_running"] = stillRunning;
        f.sim->setRequestFilter({});
        f.resumePacer();
    }
}
BENCHMARK(BM_ProgramSoak)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
