/*
 * Models one drive: its live, stored and factory registers, its motion and its fault states.
 * Commands only set a mode and a goal; advance then computes the movement since its previous call
 * from the time it is given. There is no clock or lock in here, so the caller supplies both.
 */
#include "SimulatedDriveUnit.h"

#include <QtGlobal>
#include <cmath>

SimulatedDriveUnit::SimulatedDriveUnit(const QByteArray& factoryValues)
    : regs(factoryValues)
    , stored(factoryValues)
    , factory(factoryValues)
{
}

bool SimulatedDriveUnit::blocked() const
{
    return estop || stallDemand || faultDemand || overcurrent || overheat;
}

// A drive pushing against its end stop doesn't count as moving, nor does one within 0.5 of its
// target.
bool SimulatedDriveUnit::moving() const
{
    if (blocked())
        return false;
    if (mode == Mode::Output)
        return output != 0
            && !((output > 0 && position >= maxPos) || (output < 0 && position <= minPos));
    return mode == Mode::Follow && std::abs(target - position) > 0.5;
}

int SimulatedDriveUnit::reportedPosition() const
{
    if (reportPitch <= 0 || !moving())
        return static_cast<int>(std::lround(position));
    // Snaps to the nearest grid point: with pitch 10 and phase 3, position 47.2 shows as 43 while
    // moving and 47 at rest.
    return reportPhase + reportPitch * static_cast<int>(std::lround((position - reportPhase) / reportPitch));
}

int SimulatedDriveUnit::currentMa() const
{
    if (currentOverrideMa >= 0)
        return currentOverrideMa;
    return moving() ? movingCurrentMa : idleCurrentMa;
}

// An emergency stop has no bit here, and the unsaved bit doesn't block motion.
quint8 SimulatedDriveUnit::faultByte() const
{
    int bits = 0;
    if (stallDemand)
        bits |= kFaultStall;
    if (overheat)
        bits |= kFaultOverheat;
    if (overcurrent)
        bits |= kFaultOvercurrent;
    if (faultDemand)
        bits |= kFaultFault;
    if (unsaved)
        bits |= kFaultUnsaved;
    return static_cast<quint8>(bits);
}

void SimulatedDriveUnit::advance(qint64 nowMs)
{
    // The first call after a restart only sets the time base and moves nothing.
    const double dt = lastAdvanceMs_ < 0 ? 0.0 : (nowMs - lastAdvanceMs_) / 1000.0;
    lastAdvanceMs_ = nowMs;

    // Between the two thresholds the state stays as it was, so the drive doesn't flicker around
    // one limit.
    if (temperature >= overheatStopC)
        overheat = true;
    else if (overheat && temperature <= overheatRestartC)
        overheat = false;
    // Latched: it stays until clearFault or restart, even if the current falls.
    if (currentMa() > overcurrentMa)
        overcurrent = true;
    // The time base has moved on already, so the rod doesn't leap when the block ends.
    if (blocked() || dt <= 0)
        return;

    if (mode == Mode::Output) {
        // Output is in thousandths of full speed: 500 for 0.2 s at a full speed of 100 moves 10
        // units.
        position += output / 1000.0 * outputFullSpeed * dt;
    } else if (mode == Mode::Follow) {
        const double step = speed * dt;
        // Landing on the target when it is within one step prevents swinging around it.
        if (std::abs(target - position) <= step)
            position = target;
        else
            position += target > position ? step : -step;
    }
    position = qBound<double>(minPos, position, maxPos);
}

// While blocked, the command is ignored and the old target stays.
void SimulatedDriveUnit::setTarget(int value)
{
    if (blocked())
        return;
    target = qBound(minPos, value, maxPos);
    mode = Mode::Follow;
}

void SimulatedDriveUnit::setOutput(int value)
{
    if (blocked())
        return;
    output = value;
    mode = Mode::Output;
}

void SimulatedDriveUnit::stop()
{
    target = std::round(position);
    output = 0;
    mode = Mode::Hold;
}

void SimulatedDriveUnit::emergencyStop()
{
    // Drops the current move, so cancelling the emergency stop doesn't resume it.
    stop();
    estop = true;
}

void SimulatedDriveUnit::cancelEmergencyStop()
{
    estop = false;
}

// Overheating isn't cleared here; it ends in advance once the temperature has fallen far enough.
void SimulatedDriveUnit::clearFault()
{
    stallDemand = false;
    faultDemand = false;
    overcurrent = false;
}

bool SimulatedDriveUnit::save()
{
    if (saveFails)
        return false;
    stored = regs;
    unsaved = false;
    return true;
}

// Unsaved register changes are lost. Settings derived from the registers have to be applied again
// by the caller.
void SimulatedDriveUnit::restart()
{
    regs = stored;
    stop();
    estop = false;
    overcurrent = false;
    unsaved = false;
    unlocked = false;
    forceOffset = 0;
    lastAdvanceMs_ = -1;
}

quint16 SimulatedDriveUnit::word(int addr) const
{
    if (addr < 0 || addr + 1 >= regs.size())
        return 0;
    // Low byte first; the casts stop bytes from 80 up being sign-extended. 90 01 (hex) gives 400.
    return static_cast<quint16>(static_cast<quint8>(regs.at(addr)) | (static_cast<quint8>(regs.at(addr + 1)) << 8));
}

void SimulatedDriveUnit::setWord(int addr, quint16 value)
{
    // Both bytes must fit, so a word is never half written.
    if (addr < 0 || addr + 1 >= regs.size())
        return;
    regs[addr] = static_cast<char>(value & 0xFF);
    regs[addr + 1] = static_cast<char>(value >> 8);
}
