#pragma once
// The RV drives' word-register protocol: 256 16-bit registers (low byte first), status
// 0x30, read 0x31 counted in registers, write 0x32 answered with a status reply; the
// ID, save and lock registers act, the lock one checked against the unlock key.

#include "SimulatedDriveProtocol.h"

class SimulatedRvWordProtocol : public SimulatedDriveProtocol
{
public:
    // Register words the simulated drive gives meaning to.
    static constexpr int kRegFirmwareDate = 1;
    static constexpr int kRegSn = 3;               // words 3 to 5
    static constexpr int kRegId = 0x16;
    static constexpr int kRegBaud = 0x18;          // baud codes as the byte protocol's
    static constexpr int kRegSave = 0x1C;          // 1 stores the registers
    static constexpr int kRegLock = 0x1D;          // the key unlocks, anything else locks
    static constexpr int kRegForceReference = 0x20;
    static constexpr int kReadOnlyFirst = 1;
    static constexpr int kReadOnlyLast = 5;
    static constexpr int kRegisterCount = 256;

    static constexpr int kCmdStatus = 0x30;
    static constexpr int kCmdRead = 0x31;
    static constexpr int kCmdWrite = 0x32;

    explicit SimulatedRvWordProtocol(quint16 unlockKey)
        : unlockKey_(unlockKey)
    {
    }

    // Byte offset of a register word in the unit's register file.
    static int offset(int reg) { return 2 * reg; }

    QByteArray factoryRegisters() const override;
    void setId(SimulatedDriveUnit& unit, int id) const override;
    void setBaudCode(SimulatedDriveUnit& unit, int code) const override;
    void applyRegisters(SimulatedDriveUnit& unit) const override;
    QList<QByteArray> handle(SimulatedDriveUnit& unit, const SimulatedRequest& request) const override;

    // The 12 data bytes of a status reply for the unit's present state.
    static QByteArray statusData(const SimulatedDriveUnit& unit);

private:
    void writeWord(SimulatedDriveUnit& unit, int reg, quint16 value) const;

    quint16 unlockKey_;
};
