#pragma once
// Calibration tables in a simulated drive's registers: record 0 in registers 67-70, records
// 1..31 in 102-225, two signed 16-bit words each, low byte first.

#include <QByteArray>

#include <functional>

class SimulatedDriveLine;

namespace CalibrationTables {

struct Record
{
    int first = 0;
    int second = 0;
};

// Puts record(k) for k = 0..31 into the drive's registers.
void load(SimulatedDriveLine& sim, const std::function<Record(int k)>& record);

// The calibration bytes of a register image (67-70, then 102-225).
QByteArray bytesOf(const QByteArray& registers);

} // namespace CalibrationTables
