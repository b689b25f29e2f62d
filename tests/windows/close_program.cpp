// Starts a Windows program, waits until its main window shows, closes that window as a
// click on its close box does (WM_CLOSE) and waits for the process to end. Writes
// "<ms from the close to the end> <exit code>" to the report file. Exits 0 when the program
// ended within the limit, 1 when it did not (it is then ended by force) or never showed a
// window, 2 on bad use.
//   close_program <program.exe> <report file> [<limit in s, default 60>]

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct WindowSearch
{
    DWORD processId = 0;
    HWND window = nullptr;
};

// The first visible top-level window without an owner that belongs to the process.
BOOL CALLBACK findMainWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    search->window = window;
    return FALSE;
}

void report(const wchar_t* path, long long ms, long long exitCode, const char* note)
{
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%lld %lld %s\n", ms, exitCode, note);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line, DWORD(length), &written, nullptr);
    CloseHandle(file);
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3)
        return 2;
    const std::wstring program = argv[1];
    const wchar_t* reportPath = argv[2];
    const DWORD limitMs = (argc > 3 ? DWORD(std::wcstoul(argv[3], nullptr, 10)) : 60) * 1000;

    // The program starts in its own folder, where its DLLs and translation files lie.
    std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        report(reportPath, -1, -1, "did not start");
        return 1;
    }

    WindowSearch search;
    search.processId = process.dwProcessId;
    const ULONGLONG started = GetTickCount64();
    while (!search.window) {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            report(reportPath, -1, -1, "ended before its window showed");
            return 1;
        }
        if (GetTickCount64() - started > limitMs) {
            TerminateProcess(process.hProcess, 1);
            report(reportPath, -1, -1, "showed no window");
            return 1;
        }
        Sleep(50);
        EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
    }
    // Its event loop runs once it waits for input.
    WaitForInputIdle(process.hProcess, limitMs);

    const ULONGLONG closed = GetTickCount64();
    PostMessageW(search.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, limitMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        report(reportPath, -1, -1, "did not end after the close");
        return 1;
    }
    const long long ms = static_cast<long long>(GetTickCount64() - closed);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    report(reportPath, ms, exitCode, "ended");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
