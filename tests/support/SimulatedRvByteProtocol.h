#pragma once
// The RV drives' byte-register protocol: 256 one-byte registers, read 0x01, write
// 0x02, control 0x04, set-points 0x21/0x22/0x2F, 15-byte status replies.

#include "SimulatedDriveProtocol.h"

class SimulatedRvByteProtocol : public SimulatedDriveProtocol
{
public:
    // Register addresses the simulated drive gives meaning to.
    static constexpr int kRegId = 2;
    static constexpr int kRegFirmwareDate = 4;
    static constexpr int kRegSn = 6;
    static constexpr int kRegBaud = 12;
    static constexpr int kRegForceZero = 31;
    static constexpr int kRegOvercurrent = 32;
    static constexpr int kRegSetpoint = 55;
    static constexpr int kRegMinPosition = 67;
    static constexpr int kRegMaxPosition = 69;
    static constexpr int kRegForceReference = 80;
    static constexpr int kRegOverheatStop = 98;
    static constexpr int kRegOverheatRestart = 100;
    static constexpr int kRegCalibration = 102;
    static constexpr int kReadOnlyFirst = 4;
    static constexpr int kReadOnlyLast = 11;

    // Baud rate of a baud code (register 12), 0 for an unknown code.
    static int baudOfCode(int code);

    // statusCommand: command byte of the reply to a status request, 0x20, or 0x04 as
    // some firmware does. controlCommand: that of the reply to every other control
    // request, 0x04 (a control reply; the save's carries its result), or 0x20 for a
    // drive that answers them with a plain status reply, the save's too.
    explicit SimulatedRvByteProtocol(int statusCommand = 0x20, int controlCommand = 0x04)
        : statusCommand_(statusCommand)
        , controlCommand_(controlCommand)
    {
    }

    void setStatusCommand(int cmd) { statusCommand_ = cmd; }
    void setControlCommand(int cmd) { controlCommand_ = cmd; }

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
    int controlCommand_;
};
