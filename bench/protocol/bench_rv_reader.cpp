// Throughput of the RV frame reader on a stream of 20-byte status replies, each frame
// delivered through receivedFrame to a connected slot, as a multiple of the 921600-baud
// line rate (92,160 bytes/s).

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QObject>

#include "CSerial_KestroRobots_protocol_RV.h"

namespace {
constexpr double kLineBytesPerSecond = 92160.0;

QByteArray statusReply()
{
    // AA 55, length 15, then ID, command, register, 13 data bytes and the sum: 20 bytes.
    QByteArray frame = QByteArray::fromHex("AA550F0120000000D007E803232C01E8010310");
    quint8 sum = 0;
    for (int i = 2; i < frame.size(); ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(frame.at(i)));
    frame.append(static_cast<char>(sum));
    return frame;
}

void BM_RvReaderStatusReplies(benchmark::State& state)
{
    const int framesPerChunk = static_cast<int>(state.range(0));
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    qint64 delivered = 0;
    qint64 checksum = 0;
    QObject::connect(&codec, &CSerial_KestroRobots_protocol_RV::receivedFrame,
                     [&](int device, int, int, QByteArray data, qlonglong) {
                         ++delivered;
                         checksum += device + data.size();
                     });
    const QByteArray chunk = statusReply().repeated(framesPerChunk);
    for (auto _ : state) {
        codec.consumeBytes(chunk);
        benchmark::DoNotOptimize(checksum);
    }
    if (delivered != qint64(state.iterations()) * framesPerChunk)
        state.SkipWithError("frames lost");
    state.SetBytesProcessed(qint64(state.iterations()) * chunk.size());
    state.counters["x_line_rate"] = benchmark::Counter(
        double(chunk.size()) / kLineBytesPerSecond, benchmark::Counter::kIsIterationInvariantRate);
}
}

// Chunk sizes as the serial port hands them over: one reply, a few, a full buffer.
BENCHMARK(BM_RvReaderStatusReplies)->Arg(1)->Arg(4)->Arg(32);

BENCHMARK_MAIN();
