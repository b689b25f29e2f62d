#pragma once
// Connects the program's window to the fixture's simulated drive the way a user does:
// the menu's single-drive search, the pty as the chosen port, one chosen baud rate,
// "搜索". The search sets the pacer period and the chart batch of that rate.

class ProgramFixture;

// True once the search found the drive and the drive may be operated.
bool connectBySearch(ProgramFixture& f, int baudRate);
