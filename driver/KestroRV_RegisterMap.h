#pragma once
// Register map of the RV drives: byte addresses of the register image (two-byte
// registers low byte first) and the blocks the parameter read fetches.

namespace KestroRV {

constexpr int REG_IMAGE_SIZE = 256;

constexpr int REG_ID = 2;                 // drive ID, written only through SetID
constexpr int REG_FIRMWARE_DATE = 4;      // day; byte 5: year - 2018 (high nibble), month
constexpr int REG_SN = 6;                 // words w6, w8, w10 of the serial number
constexpr int REG_SN_LENGTH = 6;
constexpr int REG_BAUD = 12;              // 0 19200, 1 57600, 2 115200, 3 921600
constexpr int REG_MOTOR_FREQUENCY = 24;
constexpr int REG_FORCE_COEFFICIENT = 28;
constexpr int REG_FORCE_DIRECTION = 30;
constexpr int REG_FORCE_ZERO = 31;        // command word: 1 sets the force to zero
constexpr int REG_OVERCURRENT = 32;
constexpr int REG_MAX_OUTPUT = 49;
constexpr int REG_SETPOINT = 55;          // set-point of the position, servo and output frames
constexpr int REG_MIN_POSITION = 67;
constexpr int REG_MAX_POSITION = 69;
constexpr int REG_FORCE_REFERENCE = 80;
constexpr int REG_DEADZONE_EXIT = 88;
constexpr int REG_GAIN_P = 90;
constexpr int REG_GAIN_I = 92;
constexpr int REG_DEADZONE_ENTRY = 96;
constexpr int REG_OVERHEAT_STOP = 98;
constexpr int REG_OVERHEAT_RESTART = 100;
constexpr int REG_CALIBRATION = 102;      // 31 int16 pairs up to register 225
constexpr int REG_CALIBRATION_PAIRS = 31;
constexpr int REG_CALIBRATION_END = 225;

// Fault byte of the status reply.
constexpr int FAULT_STALL = 0x01;
constexpr int FAULT_OVERHEAT = 0x02;
constexpr int FAULT_OVERCURRENT = 0x04;
constexpr int FAULT_FAULT = 0x08;
constexpr int FAULT_UNSAVED = 0x10;

// Position units over the full stroke.
constexpr int POSITION_FULL_SCALE = 2000;

// Blocks of the parameter read: register and byte count, in the order they are read.
struct ParameterBlock {
    int reg;
    int bytes;
};
constexpr ParameterBlock PARAMETER_BLOCKS[] = {
    {2, 2}, {4, 2}, {6, 6}, {12, 2}, {24, 10}, {49, 2},
    {67, 4}, {80, 2}, {88, 6}, {96, 4}, {100, 2},
};
constexpr int PARAMETER_BLOCK_COUNT = sizeof(PARAMETER_BLOCKS) / sizeof(PARAMETER_BLOCKS[0]);

} // namespace KestroRV
