#pragma once
// Closes another process's top-level windows on the X display as a window manager does
// when the user clicks the close button: a WM_DELETE_WINDOW message to each window of the
// process (told by _NET_WM_PID) that is mapped and takes that message.

#include <QString>

struct _XDisplay;

class X11WindowCloser
{
public:
    // Connects to the display DISPLAY names.
    X11WindowCloser();
    ~X11WindowCloser();
    X11WindowCloser(const X11WindowCloser&) = delete;
    X11WindowCloser& operator=(const X11WindowCloser&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    QString error() const { return error_; }

    // Mapped windows of process `pid` that take WM_DELETE_WINDOW.
    int windowsOf(qint64 pid);
    // Sends each of them WM_DELETE_WINDOW; returns how many.
    int closeWindowsOf(qint64 pid);

private:
    int forEachWindowOf(qint64 pid, bool close);

    _XDisplay* display_ = nullptr;
    QString error_;
};
