/*
 * Writes calibration words supplied by a callback into a simulated drive's registers, and cuts the
 * same two ranges out of a register image.
 */
#include "CalibrationTables.h"

#include "SimulatedDriveLine.h"

namespace CalibrationTables {

namespace {
void putWord(QByteArray& regs, int reg, int value)
{
    regs[reg] = char(value & 0xFF);
    regs[reg + 1] = char((value >> 8) & 0xFF);
}
} // namespace

void load(SimulatedDriveLine& sim, const std::function<Record(int k)>& record)
{
    QByteArray regs = sim.registers().left(256);
    const Record zero = record(0);
    putWord(regs, 67, zero.first);
    putWord(regs, 69, zero.second);
    for (int k = 1; k < 32; ++k) {
        const Record r = record(k);
        // Record 1 lands at 102 and 104, record 31 at 222 and 224, ending with byte 225.
        putWord(regs, 98 + 4 * k, r.first);
        putWord(regs, 100 + 4 * k, r.second);
    }
    // Registers 71 to 101 go back with the values just read.
    sim.setRegisters(67, regs.mid(67, 226 - 67));
}

QByteArray bytesOf(const QByteArray& registers)
{
    return registers.mid(67, 4) + registers.mid(102, 124);
}

} // namespace CalibrationTables
