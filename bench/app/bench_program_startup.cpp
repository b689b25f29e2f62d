// Start-up cost of the program, each measurement a new process: from the start of the
// process to the main window shown, and to the first status request reaching a simulated
// drive on the line the program opens right after showing its window; both as ratios to
// a bare QApplication with an empty QMainWindow started in the same iteration.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "PtyPair.h"
#include "SimulatedDriveLine.h"

namespace {

constexpr int kTimeoutMs = 20000;

// Milliseconds from the probe's start to each of its reports and to `done` (-1 where
// it did not come within the bound).
struct ProbeTimes
{
    double shown = -1;
    double connected = -1;
    double done = -1;
};

ProbeTimes runProbe(const QStringList& args, const std::function<bool()>& done)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ProbeTimes t;
    QElapsedTimer clock;
    clock.start();
    probe.start(QStringLiteral(KST_STARTUP_PROBE), args);
    while (clock.elapsed() < kTimeoutMs) {
        probe.waitForReadyRead(1);
        while (probe.canReadLine()) {
            const QByteArray line = probe.readLine().trimmed();
            const double now = clock.nsecsElapsed() / 1e6;
            if (line == "shown")
                t.shown = now;
            else if (line == "connected")
                t.connected = now;
        }
        if (t.shown >= 0 && (!done || done())) {
            t.done = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    probe.kill();
    probe.waitForFinished(5000);
    return t;
}

void BM_ProgramStartUp(benchmark::State& state)
{
    double bareSum = 0;
    double shownSum = 0;
    double connectedSum = 0;
    double statusSum = 0;
    int n = 0;
    for (auto _ : state) {
        PtyPair line;
        SimulatedDriveLine drive(line, 1);
        const ProbeTimes bare = runProbe({QStringLiteral("bare")}, {});
        const ProbeTimes program = runProbe(
            {QStringLiteral("program"), line.slavePath(), QStringLiteral("115200")},
            [&drive] { return drive.requestCount() > 0; });
        if (bare.shown < 0 || program.shown < 0 || program.connected < 0 || program.done < 0) {
            state.SkipWithError("the probe did not report in time");
            break;
        }
        state.SetIterationTime(program.done / 1000.0);
        bareSum += bare.shown;
        shownSum += program.shown;
        connectedSum += program.connected;
        statusSum += program.done;
        ++n;
    }
    if (n == 0)
        return;
    state.counters["bare_ms"] = bareSum / n;
    state.counters["shown_ms"] = shownSum / n;
    state.counters["connected_ms"] = connectedSum / n;
    state.counters["first_status_ms"] = statusSum / n;
    state.counters["shown_ratio"] = shownSum / bareSum;
    state.counters["first_status_ratio"] = statusSum / bareSum;
}
BENCHMARK(BM_ProgramStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
