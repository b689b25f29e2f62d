/*
 * Answers each request with a list holding one reply, or with an empty list when the command or
 * control code is unknown. A handler first changes the unit and then builds the reply from the
 * result, so status data shows the state after the command. Writes touch only the live register
 * bytes in unit.regs. The fields the model works with, such as unit.id and unit.maxPos, follow
 * when applyRegisters runs, so the reply to a write of the ID still carries the old ID.
 */
#include "SimulatedRvByteProtocol.h"

#include "SimulatedDriveUnit.h"

#include <cmath>

namespace {
constexpr int kRegisterCount = 256;
constexpr int kCmdRead = 0x01;
constexpr int kCmdWrite = 0x02;
constexpr int kCmdControl = 0x04;
constexpr int kCmdPos = 0x21;
constexpr int kCmdServo = 0x22;
constexpr int kCmdPwm = 0x2F;

constexpr int kOpEstopCancel = 0x04;
constexpr int kOpStop = 0x14;
constexpr int kOpClearFault = 0x1E;
constexpr int kOpSave = 0x20;
constexpr int kOpRestore = 0x21;
constexpr int kOpStatus = 0x22;
constexpr int kOpEstop = 0x23;
constexpr int kOpUnlock = 0x28;
constexpr int kOpLock = 0x29;

constexpr int kSaveOk = 0xAA;
constexpr int kSaveFail = 0x55;
}

// The word protocol looks its baud codes up here too, so a changed code changes both protocols.
int SimulatedRvByteProtocol::baudOfCode(int code)
{
    switch (code) {
    case 0: return 19200;
    case 1: return 57600;
    case 2: return 115200;
    case 3: return 921600;
    default: return 0;
    }
}

// The length of this array is the bound handle() checks addresses against; bytes not set below
// read as 0.
QByteArray SimulatedRvByteProtocol::factoryRegisters() const
{
    QByteArray r(kRegisterCount, '\0');
    r[kRegId] = 1;
    r[kRegFirmwareDate] = 9;                  // 2021-07-09
    // Years since 2018 go in the high four bits and the month in the low four: 3 << 4 | 7 gives
    // 0x37.
    r[kRegFirmwareDate + 1] = static_cast<char>(((2021 - 2018) << 4) | 7);
    const QByteArray sn = QByteArray::fromHex("0211E9062A00"); // RVS1606-2021.7.9-42
    for (int i = 0; i < sn.size(); ++i)
        r[kRegSn + i] = sn.at(i);
    r[kRegBaud] = 2;
    putWord(r, 24, 16000);   // motor control frequency
    putWord(r, 28, 100);     // force-sensor coefficient
    putWord(r, 30, 0);       // force-sensor direction
    putWord(r, kRegOvercurrent, 3000);
    putWord(r, 49, 1000);    // maximum output
    putWord(r, kRegMinPosition, 0);
    putWord(r, kRegMaxPosition, 2000);
    putWord(r, kRegForceReference, 2048);
    putWord(r, 88, 5);       // dead-zone exit
    putWord(r, 90, 120);     // P
    putWord(r, 92, 10);      // I
    putWord(r, 96, 3);       // dead-zone entry
    putWord(r, kRegOverheatStop, 80);
    putWord(r, kRegOverheatRestart, 60);
    // Calibration table: 31 rising pairs.
    for (int i = 0; i < 31; ++i) {
        // Each pair takes four bytes. The first is 64 and 100 at addresses 102 and 104, the last
        // 1984 and 3100 at 222 and 224, still inside the 256 bytes.
        putWord(r, kRegCalibration + 4 * i, (i + 1) * 64);
        putWord(r, kRegCalibration + 4 * i + 2, (i + 1) * 100);
    }
    return r;
}

// Changes the live register only: neither the saved copy nor unit.unsaved is touched.
void SimulatedRvByteProtocol::setId(SimulatedDriveUnit& unit, int id) const
{
    unit.regs[kRegId] = static_cast<char>(id);
}

void SimulatedRvByteProtocol::setBaudCode(SimulatedDriveUnit& unit, int code) const
{
    unit.regs[kRegBaud] = static_cast<char>(code);
}

// The quint8 casts keep an ID such as 200 from turning negative where char is signed. The qint16
// casts do the opposite for limits: a stored 0xFFFF means -1, not 65535.
void SimulatedRvByteProtocol::applyRegisters(SimulatedDriveUnit& unit) const
{
    unit.id = static_cast<quint8>(unit.regs.at(kRegId));
    unit.baudRate = baudOfCode(static_cast<quint8>(unit.regs.at(kRegBaud)));
    unit.minPos = static_cast<qint16>(unit.word(kRegMinPosition));
    unit.maxPos = static_cast<qint16>(unit.word(kRegMaxPosition));
    unit.overcurrentMa = static_cast<qint16>(unit.word(kRegOvercurrent));
    unit.overheatStopC = static_cast<qint16>(unit.word(kRegOverheatStop));
    unit.overheatRestartC = static_cast<qint16>(unit.word(kRegOverheatRestart));
}

QByteArray SimulatedRvByteProtocol::statusData(const SimulatedDriveUnit& unit)
{
    const int target = static_cast<int>(std::lround(unit.target));
    const int actual = unit.reportedPosition();
    const int current = unit.currentMa();
    const int force = unit.reportedForceGram();
    // Built from the force before zeroing, so forceZero() does not move it: with reference 2048
    // and 150 g on the sensor, force drops to 0 while raw stays 2198.
    const int raw = static_cast<qint16>(unit.word(kRegForceReference)) + unit.forceGram;
    // The reply has one byte for it, so -5 is sent as 0 and 300 as 255 instead of wrapping.
    const int temperature = qBound(0, static_cast<int>(std::lround(unit.temperature)), 255);
    QByteArray d(15, '\0');
    d[0] = static_cast<char>(unit.mode == SimulatedDriveUnit::Mode::Output ? 2 : unit.mode == SimulatedDriveUnit::Mode::Follow ? 1 : 0);
    d[1] = static_cast<char>(target & 0xFF);
    d[2] = static_cast<char>((target >> 8) & 0xFF);
    d[3] = static_cast<char>(actual & 0xFF);
    d[4] = static_cast<char>((actual >> 8) & 0xFF);
    d[5] = static_cast<char>(temperature);
    d[6] = static_cast<char>(current & 0xFF);
    d[7] = static_cast<char>((current >> 8) & 0xFF);
    d[8] = static_cast<char>(force & 0xFF);
    // The fault byte sits between the low and the high byte of the force, so the force is the one
    // value here that is not two adjacent bytes.
    d[9] = static_cast<char>(unit.faultByte());
    d[10] = static_cast<char>((force >> 8) & 0xFF);
    d[11] = static_cast<char>(raw & 0xFF);
    d[12] = static_cast<char>((raw >> 8) & 0xFF);
    return d;
}

QByteArray SimulatedRvByteProtocol::statusReply(const SimulatedDriveUnit& unit, int cmd, int reg) const
{
    return replyHeader(unit.id, cmd, reg) + statusData(unit);
}

QList<QByteArray> SimulatedRvByteProtocol::handle(SimulatedDriveUnit& unit, const SimulatedRequest& request) const
{
    const int size = unit.regs.size();
    const int reg = request.reg;
    switch (request.cmd) {
    case kCmdRead: {
        const int count = request.data.isEmpty() ? 0 : static_cast<quint8>(request.data.at(0));
        // Cut at the end of the file: 10 bytes asked from 250 give 6. An empty request or a count
        // of 0 gives the header alone.
        const int n = qMax(0, qMin(count, size - reg));
        return {replyHeader(unit.id, kCmdRead, reg) + unit.regs.mid(reg, n)};
    }
    case kCmdWrite: {
        // Only a write that starts at this register is the command; one that starts lower and runs
        // across it stores the byte like any other.
        if (reg == kRegForceZero) {
            // A command, not a store: the word 1 zeroes the force.
            const int value = (request.data.size() > 0 ? static_cast<quint8>(request.data.at(0)) : 0)
                | (request.data.size() > 1 ? static_cast<quint8>(request.data.at(1)) << 8 : 0);
            if (value == 1)
                unit.forceZero();
            return {replyHeader(unit.id, kCmdWrite, reg)};
        }
        for (int i = 0; i < request.data.size(); ++i) {
            const int a = reg + i;
            // Bytes that may not be written are skipped one by one and the rest still land: four
            // bytes at address 2 change 2 and 3 but leave 4 and 5.
            if (a >= size || (a >= kReadOnlyFirst && a <= kReadOnlyLast))
                continue;
            unit.regs[a] = request.data.at(i);
            // Set-points are not parameters, so storing one leaves nothing to save.
            if (a != kRegSetpoint && a != kRegSetpoint + 1)
                unit.unsaved = true;
        }
        return {replyHeader(unit.id, kCmdWrite, reg)};
    }
    case kCmdControl: {
        // With no data the code is -1, which no case matches, so the request gets no reply.
        const int op = request.data.isEmpty() ? -1 : static_cast<quint8>(request.data.at(0));
        switch (op) {
        case kOpSave: {
            // Saving comes before the test of the reply style, so the registers are stored even
            // for a drive that answers with a plain status.
            const bool saved = unit.save();
            if (controlCommand_ != kCmdControl)
                break;
            // The result takes the place of the register address in the header, and no status data
            // follows.
            return {replyHeader(unit.id, kCmdControl, saved ? kSaveOk : kSaveFail)};
        }
        // Returns at once because its reply command is set apart from the one the other control
        // codes share below.
        case kOpStatus: return {statusReply(unit, statusCommand_, 0)};
        case kOpStop: unit.stop(); break;
        case kOpClearFault: unit.clearFault(); break;
        case kOpEstop: unit.emergencyStop(); break;
        case kOpEstopCancel: unit.cancelEmergencyStop(); break;
        case kOpUnlock: unit.unlocked = true; break;
        case kOpLock: unit.unlocked = false; break;
        case kOpRestore: {
            // Factory parameters; the line settings stay so the drive stays reachable.
            const char id = unit.regs.at(kRegId);
            const char baud = unit.regs.at(kRegBaud);
            unit.regs = unit.factory;
            unit.regs[kRegId] = id;
            unit.regs[kRegBaud] = baud;
            // The saved copy still holds the old values, and a restart before a save brings them
            // back.
            unit.unsaved = true;
            break;
        }
        default:
            return {};
        }
        return {statusReply(unit, controlCommand_, 0)};
    }
    case kCmdPos:
    case kCmdServo:
    case kCmdPwm: {
        // The value is then read from the set-point register wherever the data went, so data for
        // another address repeats the last set-point. Bytes E8 03 at 55 give 1000: a position for
        // 0x21 and 0x22, full output for 0x2F.
        for (int i = 0; i < request.data.size() && reg + i < size; ++i)
            unit.regs[reg + i] = request.data.at(i);
        const int value = static_cast<qint16>(unit.word(kRegSetpoint));
        if (request.cmd == kCmdPwm)
            unit.setOutput(value);
        else
            unit.setTarget(value);
        return {statusReply(unit, request.cmd, reg)};
    }
    default:
        return {};
    }
}
