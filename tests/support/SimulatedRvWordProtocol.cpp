/*
 * Serves the word-register variant, in which each register takes two bytes, low byte first.
 * handle() answers status and read requests from the unit's state and passes a write word by word
 * to writeWord(), which separates commands from stored parameters. A write is acknowledged with
 * status data taken after all its words were processed. As in the byte protocol, a new ID or baud
 * code works only once applyRegisters() has run.
 */
#include "SimulatedRvWordProtocol.h"

#include "SimulatedDriveUnit.h"
#include "SimulatedRvByteProtocol.h"

#include <cmath>

QByteArray SimulatedRvWordProtocol::factoryRegisters() const
{
    QByteArray r(2 * REGISTER_COUNT, '\0');
    // Year since 2018, month and day share one word: 3, 7 and 9 give 0x3709.
    putWord(r, offset(REG_FIRMWARE_DATE), ((2021 - 2018) << 12) | (7 << 8) | 9);
    putWord(r, offset(REG_SN), 0x1102);      // RVS1606-2021.7.9-42
    putWord(r, offset(REG_SN + 1), 0x06E9);
    putWord(r, offset(REG_SN + 2), 42);
    putWord(r, offset(REG_ID), 1);
    putWord(r, offset(REG_BAUD), 2);
    putWord(r, offset(REG_FORCE_REFERENCE), 2048);
    // Parameters the drive's tools read: distinct values, so a copy to the wrong place shows.
    for (int reg = 6; reg <= 48; ++reg) {
        // Register 6 gets 0x0607 and register 48 gets 0x3007, so the high byte names the register.
        // The excluded ones keep the values set above or stay zero.
        if (reg != REG_ID && reg != REG_BAUD && reg != REG_SAVE && reg != REG_LOCK && reg != REG_FORCE_REFERENCE)
            putWord(r, offset(reg), 0x100 * reg + 7);
    }
    return r;
}

void SimulatedRvWordProtocol::setId(SimulatedDriveUnit& unit, int id) const
{
    unit.setWord(offset(REG_ID), static_cast<quint16>(id));
}

void SimulatedRvWordProtocol::setBaudCode(SimulatedDriveUnit& unit, int code) const
{
    unit.setWord(offset(REG_BAUD), static_cast<quint16>(code));
}

void SimulatedRvWordProtocol::applyRegisters(SimulatedDriveUnit& unit) const
{
    // Only ID and baud rate come from the registers here; position, current and temperature limits
    // keep the values the unit already has.
    unit.id = unit.word(offset(REG_ID)) & 0xFF;
    unit.baudRate = SimulatedRvByteProtocol::baudOfCode(unit.word(offset(REG_BAUD)));
}

QByteArray SimulatedRvWordProtocol::statusData(const SimulatedDriveUnit& unit)
{
    const int raw = static_cast<qint16>(unit.word(offset(REG_FORCE_REFERENCE))) + unit.forceGram;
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
    if (reg >= READ_ONLY_FIRST && reg <= READ_ONLY_LAST)
        return;
    switch (reg) {
    case REG_SAVE:
        // A command, not a store.
        if (value == 1)
            unit.save();
        return;
    case REG_LOCK:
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
    case CMD_STATUS:
        return {replyHeader(unit.id, CMD_STATUS, 0) + statusData(unit)};
    case CMD_READ: {
        const int count = request.data.isEmpty() ? 0 : static_cast<quint8>(request.data.at(0));
        // The count is in registers, so the reply holds twice as many data bytes, cut at the last
        // register.
        const int n = qMax(0, qMin(count, REGISTER_COUNT - reg));
        return {replyHeader(unit.id, CMD_READ, reg) + unit.regs.mid(offset(reg), 2 * n)};
    }
    case CMD_WRITE: {
        // Only complete words count: 5 data bytes write 2 registers and the last byte is dropped.
        // Words take effect in ascending order, so a save inside a block stores the registers
        // before it but not those after it.
        for (int i = 0; 2 * i + 1 < request.data.size() && reg + i < REGISTER_COUNT; ++i) {
            const quint16 value = static_cast<quint16>(static_cast<quint8>(request.data.at(2 * i))
                                                       | (static_cast<quint8>(request.data.at(2 * i + 1)) << 8));
            writeWord(unit, reg + i, value);
        }
        return {replyHeader(unit.id, CMD_WRITE, reg) + statusData(unit)};
    }
    default:
        return {};
    }
}
