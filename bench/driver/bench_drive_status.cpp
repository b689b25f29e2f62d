// Full 15-byte status replies decoded per second through the RV codec and the drive
// object's reply decoding (chart feed connected, speed measurement running), as a
// multiple of the most a 921600-baud line can carry (4,608 status replies/s).

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"

namespace {
constexpr double kLineRepliesPerSecond = 4608.0;

QByteArray statusReply(int actual, int target)
{
    QByteArray payload = QByteArray::fromHex("012000");
    QByteArray d = QByteArray::fromHex("00D007E803232C01E80103102700" "00");
    d[1] = char(target & 0xFF);
    d[2] = char(target >> 8);
    d[3] = char(actual & 0xFF);
    d[4] = char(actual >> 8);
    payload += d;
    QByteArray frame = QByteArray::fromHex("AA55");
    frame.append(char(payload.size() - 1));
    quint8 sum = quint8(payload.size() - 1);
    for (char c : payload)
        sum = quint8(sum + quint8(c));
    frame += payload;
    frame.append(char(sum));
    return frame;
}

// A rod running out and back: crosses the measurement thresholds every cycle.
QByteArray strokeChunk(int frames)
{
    QByteArray chunk;
    for (int i = 0; i < frames; ++i) {
        const int phase = i % 32;
        const bool out = phase < 16;
        const int pos = out ? phase * 125 : (31 - phase) * 125;
        chunk += statusReply(pos, out ? 2000 : 0);
    }
    return chunk;
}

void BM_DriveStatusReplies(benchmark::State& state)
{
    const int framesPerChunk = static_cast<int>(state.range(0));
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    qint64 samples = 0;
    double checksum = 0;
    QObject::connect(&drive, QOverload<qlonglong, QList<double>>::of(&CKestro_RV::showDataOnChart),
                     [&](qlonglong, QList<double> values) {
                         ++samples;
                         checksum += values.at(1);
                     });
    const QByteArray chunk = strokeChunk(framesPerChunk);
    for (auto _ : state) {
        codec.consumeBytes(chunk);
        benchmark::DoNotOptimize(checksum);
    }
    if (samples != qint64(state.iterations()) * framesPerChunk)
        state.SkipWithError("replies lost");
    state.SetItemsProcessed(qint64(state.iterations()) * framesPerChunk);
    state.counters["x_line_max"] = benchmark::Counter(
        double(framesPerChunk) / kLineRepliesPerSecond, benchmark::Counter::kIsIterationInvariantRate);
}
}

// One reply per read, a few, a full buffer.
BENCHMARK(BM_DriveStatusReplies)->Arg(1)->Arg(4)->Arg(32);

BENCHMARK_MAIN();
