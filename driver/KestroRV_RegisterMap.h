#pragma once
// Register map of the RV drives: byte addresses of the register image (two-byte
// registers low byte first) and the blocks the parameter read fetches.

namespace KestroRV {

constexpr int kRegImageSize = 256;

constexpr int kRegId = 2;                 // drive ID, written only through SetID
constexpr int kRegFirmwareDate = 4;       // day; byte 5: year - 2018 (high nibble), month
constexpr int kRegSn = 6;                 // words w6, w8, w10 of the serial number
constexpr int kRegSnLength = 6;
constexpr int kRegBaud = 12;              // 0 19200, 1 57600, 2 115200, 3 921600
constexpr int kRegMotorFrequency = 24;
constexpr int kRegForceCoefficient = 28;
constexpr int kRegForceDirection = 30;
constexpr int kRegForceZero = 31;         // command word: 1 sets the force to zero
constexpr int kRegOvercurrent = 32;
constexpr int kRegMaxOutput = 49;
constexpr int kRegSetpoint = 55;          // set-point of the position, servo and output frames
constexpr int kRegMinPosition = 67;
constexpr int kRegMaxPosition = 69;
constexpr int kRegForceReference = 80;
constexpr int kRegDeadzoneExit = 88;
constexpr int kRegGainP = 90;
constexpr int kRegGainI = 92;
constexpr int kRegDeadzoneEntry = 96;
constexpr int kRegOverheatStop = 98;
constexpr int kRegOverheatRestart = 100;
constexpr int kRegCalibration = 102;      // 31 int16 pairs up to register 225
constexpr int kRegCalibrationPairs = 31;
constexpr int kRegCalibrationEnd = 225;

// Fault byte of the status reply.
constexpr int kFaultStall = 0x01;
constexpr int kFaultOverheat = 0x02;
constexpr int kFaultOvercurrent = 0x04;
constexpr int kFaultFault = 0x08;
constexpr int kFaultUnsaved = 0x10;

// Position units over the full stroke.
constexpr int kPositionFullScale = 2000;

// Blocks of the parameter read: register and byte count, in the order they are read.
struct ParameterBlock {
    int reg;
    int bytes;
};
constexpr ParameterBlock kParameterBlocks[] = {
    {2, 2}, {4, 2}, {6, 6}, {12, 2}, {24, 10}, {49, 2},
    {67, 4}, {80, 2}, {88, 6}, {96, 4}, {100, 2},
};
constexpr int kParameterBlockCount = sizeof(kParameterBlocks) / sizeof(kParameterBlocks[0]);

} // namespace KestroRV
