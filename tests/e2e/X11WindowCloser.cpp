/*
 * Finds a process's viewable windows among the root window's direct children and, on request,
 * sends each one a WM_DELETE_WINDOW client message. Counting and closing share one walk, so a
 * window is judged by the same tests whether it is only counted or also closed. The connection
 * opened in the constructor serves the object until its destructor closes it; without one, both
 * public calls return 0.
 */
#include "X11WindowCloser.h"

#include <QByteArray>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

X11WindowCloser::X11WindowCloser()
{
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        error_ = QStringLiteral("cannot open the X display \"%1\"").arg(QString::fromLocal8Bit(qgetenv("DISPLAY")));
}

X11WindowCloser::~X11WindowCloser()
{
    if (display_)
        XCloseDisplay(display_);
}

int X11WindowCloser::windowsOf(qint64 pid)
{
    return forEachWindowOf(pid, false);
}

int X11WindowCloser::closeWindowsOf(qint64 pid)
{
    const int n = forEachWindowOf(pid, true);
    if (n == 0)
        error_ = QStringLiteral("no window of process %1 to close").arg(pid);
    return n;
}

int X11WindowCloser::forEachWindowOf(qint64 pid, bool close)
{
    if (!display_)
        return 0;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    Window root = DefaultRootWindow(display_);
    Window rootReturn = 0;
    Window parentReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, root, &rootReturn, &parentReturn, &children, &count))
        return 0;
    int found = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const Window window = children[i];
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) != Success)
            continue;
        // Xlib hands back 32-bit property data as an array of C longs, 8 bytes each on 64-bit
        // Linux, so the value is read through unsigned long. A window that lacks the property
        // still yields Success, but with zero items, which the item test turns away.
        const bool ours = data && items == 1 && format == 32 && qint64(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data)
            XFree(data);
        if (!ours)
            continue;
        Atom* offered = nullptr;
        int offeredCount = 0;
        bool takesDelete = false;
        if (XGetWMProtocols(display_, window, &offered, &offeredCount)) {
            for (int k = 0; k < offeredCount; ++k)
                takesDelete = takesDelete || offered[k] == deleteWindow;
            XFree(offered);
        }
        // A window that does not offer the protocol is left out of the count as well as the close.
        if (!takesDelete)
            continue;
        ++found;
        if (close) {
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            // With an empty event mask the server delivers the event to the client that created
            // the window.
            XSendEvent(display_, window, False, NoEventMask, &event);
        }
    }
    if (children)
        XFree(children);
    // XSendEvent only queues its request in the output buffer; without the flush the messages
    // could stay there after the return.
    XFlush(display_);
    return found;
}
