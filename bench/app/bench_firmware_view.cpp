// The firmware dialog's hex view: how long choosing an image holds the GUI thread, from
// the click on "选择文件" (the file dialog answered by the answerer's 10 ms poll) until
// the view has been painted with the image in it. One iteration is one choice in a fresh
// dialog; the argument is the image size in KiB, up to the largest image the dialog
// accepts. The counters: after_pick_ms from the file dialog's close to the view filled
// (read, hex text, view), first_paint_ms the first paint of the view after that.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include "FirmwareImage.h"
#include "ModalDialogAnswerer.h"
#include "firmware_update.h"

namespace {

QString writeImage(const QTemporaryDir& dir, int bytes)
{
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    QByteArray image(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        image[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size())
        return QString();
    return path;
}

// Notes when a file dialog closes.
class DialogCloseClock : public QObject
{
public:
    explicit DialogCloseClock(const QElapsedTimer& timer) : timer_(timer) { qApp->installEventFilter(this); }
    ~DialogCloseClock() override { qApp->removeEventFilter(this); }
    qint64 closedAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && qobject_cast<QFileDialog*>(watched))
            closedAt = timer_.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer& timer_;
};

void BM_FirmwareViewChoice(benchmark::State& state)
{
    const int bytes = static_cast<int>(state.range(0)) * 1024;
    QTemporaryDir dir;
    const QString path = writeImage(dir, bytes);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the image file");
        return;
    }
    ModalDialogAnswerer answerer;
    double afterPickMs = 0;
    double paintMs = 0;
    for (auto _ : state) {
        auto dialog = std::make_unique<Firmware_update>(nullptr);
        dialog->show();
        QApplication::processEvents();
        auto* view = dialog->findChild<QAbstractScrollArea*>(QStringLiteral("fileViewPlainTextEdit"));
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("Button_OpenFile"));
        if (!view || !button) {
            state.SkipWithError("the dialog has no view or no choose button");
            return;
        }
        answerer.queueFileName(path);

        QElapsedTimer timer;
        DialogCloseClock closed(timer);
        timer.start();
        button->click();
        const qint64 chosen = timer.nsecsElapsed();
        if (closed.closedAt < 0) {
            state.SkipWithError("no file dialog closed");
            return;
        }
        view->viewport()->repaint();
        QApplication::processEvents();
        const qint64 painted = timer.nsecsElapsed();

        afterPickMs += static_cast<double>(chosen - closed.closedAt) / 1e6;
        paintMs += static_cast<double>(painted - chosen) / 1e6;
        state.SetIterationTime(static_cast<double>(painted) / 1e9);
        if (answerer.messageBoxCount() > 0) {
            state.SkipWithError("the image was refused");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["after_pick_ms"] = afterPickMs / n;
    state.counters["first_paint_ms"] = paintMs / n;
    state.counters["limit_KiB"] = static_cast<double>(FirmwareImage::kMaxImageBytes / 1024);
}
BENCHMARK(BM_FirmwareViewChoice)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Arg(static_cast<int>(FirmwareImage::kMaxImageBytes / 1024))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
