#pragma once
// One simulated drive on the line: register file and its saved copy, motion model,
// current, temperature, force and fault state. Protocol-neutral: a
// SimulatedDriveProtocol maps its registers and commands onto this model. Not locked
// itself; SimulatedDriveLine guards every unit with its own mutex.

#include <QByteArray>

class SimulatedDriveUnit
{
public:
    explicit SimulatedDriveUnit(const QByteArray& factory);

    // Register file (live), the copy a save writes and a restart reloads, factory values.
    QByteArray regs;
    QByteArray stored;
    QByteArray factory;

    // Settings taken from the registers by the protocol.
    int id = 1;
    int baudRate = 115200;
    int minPos = 0;
    int maxPos = 2000;
    int overcurrentMa = 3000;
    int overheatStopC = 80;
    int overheatRestartC = 60;

    // Motion: position units per second while following a target, and at full output.
    enum class Mode { Hold, Follow, Output };
    Mode mode = Mode::Hold;
    double position = 0;
    double target = 0;
    int output = 0;             // open-loop output, -1000..1000 is full scale
    double speed = 4000;
    double outputFullSpeed = 2000;
    // With reportPitch > 0 status replies show a moving rod only at the grid points
    // reportPhase + k * reportPitch nearest to it, so a test can keep every sample off
    // given values (the speed measurement's thresholds); a rod at rest shows where it is.
    int reportPitch = 0;
    int reportPhase = 0;

    // Electrical and force state.
    double temperature = 30;
    int idleCurrentMa = 20;
    int movingCurrentMa = 300;
    int currentOverrideMa = -1; // >= 0 replaces the model's current
    int forceGram = 0;          // what the sensor sees
    int forceOffset = 0;        // set by force zero

    // Faults and flags.
    bool estop = false;
    bool stallDemand = false;
    bool faultDemand = false;
    bool overcurrent = false;   // latched until clear fault
    bool overheat = false;      // until the temperature falls to the restart value
    bool unsaved = false;
    bool unlocked = false;
    bool saveFails = false;
    bool muted = false;         // this drive neither acts nor answers

    static constexpr int kFaultStall = 0x01;
    static constexpr int kFaultOverheat = 0x02;
    static constexpr int kFaultOvercurrent = 0x04;
    static constexpr int kFaultFault = 0x08;
    static constexpr int kFaultUnsaved = 0x10;

    // Moves the model on to the time nowMs (steady milliseconds).
    void advance(qint64 nowMs);

    bool blocked() const;
    bool moving() const;
    // Position as status replies carry it.
    int reportedPosition() const;
    int currentMa() const;
    int reportedForceGram() const { return forceGram - forceOffset; }
    quint8 faultByte() const;

    void setTarget(int value);
    void setOutput(int value);
    void stop();
    void emergencyStop();
    void cancelEmergencyStop();
    void clearFault();
    void forceZero() { forceOffset = forceGram; }
    // Writes the live registers to the saved copy; false when saving is made to fail.
    bool save();
    // Power cycle: reload the saved copy, stop, forget transient faults.
    void restart();

    quint16 word(int addr) const;
    void setWord(int addr, quint16 value);

private:
    qint64 lastAdvanceMs_ = -1;
};
