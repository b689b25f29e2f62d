#pragma once
// The live chart's record files: one comma-terminated line per sample, a new file every
// 300 s, never over an earlier recording. Works on the chart's own record members (file,
// folder, opening time), which keep their names there.

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

class ChartRecorder
{
public:
    // Seconds of recording per file.
    static constexpr int kFileSeconds = 300;

    ChartRecorder(QFile& file, QString& dir, QDateTime& fileStart);

    bool isRecording() const { return file_.isOpen(); }

    // Records into `dir` from a first file named by `at`; false when it cannot be opened.
    bool start(const QString& dir, const QDateTime& at);
    void stop();

    // One line of the first `count` values; false (and stopped) on a write error, which
    // leaves the file with its complete lines only, or removes it when it has none.
    bool writeLine(const QList<double>& values, int count);
    // A new file when the current one is older than kFileSeconds at `now`; false (and
    // stopped) when the new one cannot be opened.
    bool rotateIfDue(const QDateTime& now);

private:
    bool open(const QDateTime& at);

    QFile& file_;
    QString& dir_;
    QDateTime& fileStart_;
};
