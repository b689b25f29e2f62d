#pragma once
// How a simulated drive reads its requests: register layout, factory values and the
// answer to each request. The line (SimulatedDriveLine) handles framing, faults and timing;
// a protocol turns one request into the drive's action and its reply payloads.

#include <QByteArray>
#include <QList>

class SimulatedDriveUnit;

// One request frame as the drive received it (55 AA L ID CMD REG DATA SUM).
struct SimulatedRequest
{
    qint64 timeMs = 0;     // steady milliseconds since the simulated line started
    // The frame reached the line after this time and by timeMs: the line was last seen
    // empty at earliestMs. Gaps judged from both ends do not depend on how late the
    // line's thread got to run (a loaded machine).
    qint64 earliestMs = 0;
    QByteArray raw;        // the whole frame, header to sum
    int id = 0;
    int cmd = 0;
    int reg = 0;
    QByteArray data;
};

class SimulatedDriveProtocol
{
public:
    virtual ~SimulatedDriveProtocol() = default;

    // Register file of a new drive with this protocol; its size is the file's size.
    virtual QByteArray factoryRegisters() const = 0;

    // Writes the drive ID and the baud code into the register file (test set-up).
    virtual void setId(SimulatedDriveUnit& unit, int id) const = 0;
    virtual void setBaudCode(SimulatedDriveUnit& unit, int code) const = 0;

    // Takes the settings the line and the motion model follow (ID, baud rate, limits)
    // from the register file. The line calls it at start, after a restart and after
    // every reply has been encoded, so an ID or baud change takes effect after its
    // acknowledgement.
    virtual void applyRegisters(SimulatedDriveUnit& unit) const = 0;

    // Acts on one request addressed to the unit (its ID or broadcast) and returns the
    // reply payloads (ID CMD REG DATA, without header, length and sum), possibly none.
    virtual QList<QByteArray> handle(SimulatedDriveUnit& unit, const SimulatedRequest& request) const = 0;

protected:
    // The start of a reply payload: ID CMD REG.
    static QByteArray replyHeader(int id, int cmd, int reg)
    {
        QByteArray p;
        p.append(static_cast<char>(id));
        p.append(static_cast<char>(cmd));
        p.append(static_cast<char>(reg));
        return p;
    }

    // A 16-bit value at byte `at`, low byte first.
    static void putWord(QByteArray& bytes, int at, int value)
    {
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    }
};
