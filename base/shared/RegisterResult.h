#pragma once
// Result of a blocking register operation, handed back through an int out-parameter:
// what the drive classes write and the parameter table reads.

constexpr int REG_RESULT_NO_LINK = 0;   // not attempted: the link is down or the port closed
constexpr int REG_RESULT_OK = 1;        // a matching reply arrived within the time limit
constexpr int REG_RESULT_NO_REPLY = 2;  // no matching reply within the time limit
