/*
 * Every register is a 16-bit word at twice its number in unit.regs, and offset() makes that step
 * for all accesses here. Block writes pass word by word through writeWord, which decides whether a
 * value is stored, dropped or acted on. Status requests and writes both end in statusData, so a
 * write's reply shows the state it left behind.
 */
#include "SimulatedRvWordProtocol.h"

#include "SimulatedDriveUnit.h"
#include "SimulatedRvByteProtocol.h"

#include <cmath>

QByteArray SimulatedRvWordProtocol::factoryRegisters() const
{
    QByteArray r(2 * kRegisterCount, '\0');
    // Year since 2018, month and day share one word: 3 << 12 | 7 << 8 | 9 gives 0x3709.
    putWord(r, offset(kRegFirmwareDate), ((2021 - 2018) << 12) | (7 << 8) | 9);
    putWord(r, offset(kRegSn), 0x1102);      // RVS1606-2021.7.9-42
    putWord(r, offset(kRegSn + 1), 0x06E9);
    putWord(r, offset(kRegSn + 2), 42);
    putWord(r, offset(kRegId), 1);
    putWord(r, offset(kRegBaud), 2);
    putWord(r, offset(kRegForceReference), 2048);
    // Parameters the drive's tools read: distinct values, so a copy to the wrong place shows.
    for (int reg = 6; reg <= 48; ++reg) {
        // Registers with a meaning of their own keep the value set above, or 0 for save and lock;
        // register 6, for example, gets 0x0607.
        if (reg != kRegId && reg != kRegBaud && reg != kRegSave && reg != kRegLock && reg != kRegForceReference)
            putWord(r, offset(reg), 0x100 * reg + 7);
    }
    return r;
}

void SimulatedRvWordProtocol::setId(SimulatedDriveUnit& unit, int id) const
{
    unit.setWord(offset(kRegId), static_cast<quint16>(id));
}

void SimulatedRvWordProtocol::setBaudCode(SimulatedDriveUnit& unit, int code) const
{
    unit.setWord(offset(kRegBaud), static_cast<quint16>(code));
}

void SimulatedRvWordProtocol::applyRegisters(SimulatedDriveUnit& unit) const
{
    // Only the low byte counts, so 0x0105 gives ID 5. Position, current and temperature limits are
    // not taken from registers in this protocol.
    unit.id = unit.word(offset(kRegId)) & 0xFF;
    unit.baudRate = SimulatedRvByteProtocol::baudOfCode(unit.word(offset(kRegBaud)));
}

// Unlike the byte protocol's status, it has no mode byte and keeps the force bytes together.
QByteArray SimulatedRvWordProtocol::statusData(const SimulatedDriveUnit& unit)
{
    const int raw = static_cast<qint16>(unit.word(offset(kRegForceReference))) + unit.forceGram;
    QByteArray d(12, '\0');
    putWord(d, 0, static_cast<int>(std::lround(unit.target)));
    putWord(d, 2, unit.reportedPosition());
    putWord(d, 4, unit.currentMa());
    putWord(d, 6, unit.reportedForceGram());
    putWord(d, 8, raw);
    d[10] = static_cast<char>(qBound(0, static_cast<int>(std::lround(unit.temperature)), 255));
    d[11] = static_cast<char>(unit.faultByte());
    return d;
}

void SimulatedRvWordProtocol::writeWord(SimulatedDriveUnit& unit, int reg, quint16 value) const
{
    if (reg >= kReadOnlyFirst && reg <= kReadOnlyLast)
        return;
    switch (reg) {
    case kRegSave:
        // A command, not a store.
        if (value == 1)
            unit.save();
        // The outcome of the save is not passed on, so the write is answered the same way if it
        // fails.
        return;
    case kRegLock:
        // The key is checked, never kept.
        unit.unlocked = value == unlockKey_;
        return;
    default:
        unit.setWord(offset(reg), value);
        unit.unsaved = true;
    }
}

QList<QByteArray> SimulatedRvWordProtocol::handle(SimulatedDriveUnit& unit, const SimulatedRequest& request) const
{
    const int reg = request.reg;
    switch (request.cmd) {
    case kCmdStatus:
        return {replyHeader(unit.id, kCmdStatus, 0) + statusData(unit)};
    case kCmdRead: {
        const int count = request.data.isEmpty() ? 0 : static_cast<quint8>(request.data.at(0));
        // Counted in registers: 5 asked from 254 give 2, which is 4 bytes.
        const int n = qMax(0, qMin(count, kRegisterCount - reg));
        return {replyHeader(unit.id, kCmdRead, reg) + unit.regs.mid(offset(reg), 2 * n)};
    }
    case kCmdWrite: {
        // A word needs both its bytes, so 5 data bytes write two registers. They go in rising
        // order: a block that runs across the save register saves the words before it, not those
        // after.
        for (int i = 0; 2 * i + 1 < request.data.size() && reg + i < kRegisterCount; ++i) {
            const quint16 value = static_cast<quint16>(static_cast<quint8>(request.data.at(2 * i))
                                                       | (static_cast<quint8>(request.data.at(2 * i + 1)) << 8));
            writeWord(unit, reg + i, value);
        }
        return {replyHeader(unit.id, kCmdWrite, reg) + statusData(unit)};
    }
    default:
        return {};
    }
}
