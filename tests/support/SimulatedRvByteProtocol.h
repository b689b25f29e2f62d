#pragma once
// The RV drives' byte-register protocol: 256 one-byte registers, read 0x01, write
// 0x02, control 0x04, set-points 0x21/0x22/0x2F, 15-byte status replies.

#include "SimulatedDriveProtocol.h"

class SimulatedRvByteProtocol : public SimulatedDriveProtocol
{
public:
    // Register addresses the simulated drive gives meaning to.
    static constexpr int REG_ID = 2;
    static constexpr int REG_FIRMWARE_DATE = 4;
    static constexpr int REG_SN = 6;
    static constexpr int REG_BAUD = 12;
    static constexpr int REG_FORCE_ZERO = 31;
    static constexpr int REG_OVERCURRENT = 32;
    static constexpr int REG_SETPOINT = 55;
    static constexpr int REG_MIN_POSITION = 67;
    static constexpr int REG_MAX_POSITION = 69;
    static constexpr int REG_FORCE_REFERENCE = 80;
    static constexpr int REG_OVERHEAT_STOP = 98;
    static constexpr int REG_OVERHEAT_RESTART = 100;
    static constexpr int REG_CALIBRATION = 102;
    static constexpr int READ_ONLY_FIRST = 4;
    static constexpr int READ_ONLY_LAST = 11;

    // Baud rate of a baud code (register 12), 0 for an unknown code.
    static int baudOfCode(int code);

    // Command byte of status replies to control requests: 0x20, or 0x04 as some
    // firmware does.
    explicit SimulatedRvByteProtocol(int statusCommand = 0x20)
        : statusCommand_(statusCommand)
    {
    }

    void setStatusCommand(int cmd) { statusCommand_ = cmd; }

    QByteArray factoryRegisters() const override;
    void setId(SimulatedDriveUnit& unit, int id) const override;
    void setBaudCode(SimulatedDriveUnit& unit, int code) const override;
    void applyRegisters(SimulatedDriveUnit& unit) const override;
    QList<QByteArray> handle(SimulatedDriveUnit& unit, const SimulatedRequest& request) const override;

    // The 15 data bytes of a status reply for the unit's present state.
    static QByteArray statusData(const SimulatedDriveUnit& unit);

private:
    QByteArray statusReply(const SimulatedDriveUnit& unit, int cmd, int reg) const;

    int statusCommand_;
};
