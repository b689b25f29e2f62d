// Screenshots of the main window for the README: the program connected to a simulated
// drive on a pty through the single-drive search, a sine pattern running so the chart
// shows moving curves, once in Chinese and once after the switch to English.
//
//   main_window_screenshots <directory>
// writes main-window-zh.png and main-window-en.png there. Under a real X server (xcb)
// the pictures are what the server shows; on other platforms the window's own rendering.
// scripts/screenshots.sh runs it under Xvfb.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>
#include <QWindow>

#include <cstdio>

#include "ProgramFixture.h"
#include "ProgramFonts.h"
#include "ProgramUser.h"
#include "StartSinePattern.h"
#include "mainwindow.h"

namespace {

constexpr int kBaudRate = 115200;
constexpr int kSinePeriodMs = 4000;
// Time for the curves to fill a good part of the chart's span.
constexpr int kCurvesMs = 7000;
constexpr int kLanguageSettleMs = 2500;

QPixmap shot(MainWindow* w)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return w->screen()->grabWindow(w->winId());
    return w->grab();
}

bool save(MainWindow* w, const QDir& dir, const QString& name)
{
    const QPixmap p = shot(w);
    const QString path = dir.filePath(name);
    if (p.isNull() || !p.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s: %dx%d (%s)\n", qPrintable(path), p.width(), p.height(),
                qPrintable(QGuiApplication::platformName()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The fonts as the program's main sets them up.
    ProgramFonts::install();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "no directory %s\n", argv[1]);
        return 2;
    }

    ProgramUser user;
    MainWindow* w = user.w;
    if (!user.connect(QString::number(kBaudRate)).isEmpty() || !user.f.waitUntilOperable()) {
        std::fprintf(stderr, "the search did not connect to the simulated drive\n");
        return 1;
    }
    if (!startSinePattern(w, kSinePeriodMs, 100)) {
        std::fprintf(stderr, "the sine pattern did not start\n");
        return 1;
    }
    ProgramFixture::settle(kCurvesMs);
    if (!save(w, dir, QStringLiteral("main-window-zh.png")))
        return 1;

    w->englishAction->trigger();
    ProgramFixture::settle(kLanguageSettleMs);
    if (!save(w, dir, QStringLiteral("main-window-en.png")))
        return 1;

    w->stopButton->click();
    return 0;
}
