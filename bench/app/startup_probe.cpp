// Started by bench_program_startup, once per measurement: either the bare start of a
// QApplication with an empty QMainWindow ("bare"), or the program's own start ("program
// <line> <baud>": the main window as the program builds it, shown, then the line opened
// the way the search dialogs open it). Writes "shown" to stdout as soon as the window is
// exposed and "connected" once the line is open; the parent, which holds the simulated
// drive, times the rest.

#include <QApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>

#include "CSerial_KestroRobots_protocol_RV.h"
#include "mainwindow.h"

namespace {

// Tells the parent, once, that the window reached the screen.
class ExposeReporter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!reported && e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) {
            reported = true;
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            if (onShown)
                onShown();
        }
        return false;
    }
    bool reported = false;
    std::function<void()> onShown;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const bool program = std::strcmp(argv[1], "program") == 0;
    if (program && argc < 4)
        return 2;
    QApplication app(argc, argv);
    ExposeReporter reporter;
    if (!program) {
        QMainWindow w;
        w.winId();
        w.windowHandle()->installEventFilter(&reporter);
        w.show();
        return app.exec();
    }
    MainWindow w;
    w.winId();
    w.windowHandle()->installEventFilter(&reporter);
    const QString para = QString::fromLocal8Bit(argv[2]) + QLatin1Char(',')
                         + QString::fromLocal8Bit(argv[3]);
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w.codec->connecting == 0) {
            poll.stop();
            std::fputs(w.codec->connected ? "connected\n" : "failed\n", stdout);
            std::fflush(stdout);
        }
    });
    reporter.onShown = [&w, &poll, para] {
        w.codec->connecting = 1;
        QMetaObject::invokeMethod(w.codec, "Connect", Qt::QueuedConnection, Q_ARG(QString, para));
        poll.start();
    };
    w.show();
    return app.exec();
}
