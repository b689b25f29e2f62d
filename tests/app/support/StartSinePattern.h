#pragma once
// Starts the motion table's sine pattern as a user does: picks it in the pattern list,
// types the value row and presses "开始".

class MainWindow;

// Sine between 200 and 1800 with a period of periodMs, for `cycles` cycles. True when
// the window then reports a running pattern.
bool startSinePattern(MainWindow* w, int periodMs, int cycles);
