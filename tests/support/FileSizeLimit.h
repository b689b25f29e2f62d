#pragma once
// Holds the process's file size limit at a given size while it lives, so that a write
// beyond it fails (EFBIG; SIGXFSZ is ignored meanwhile). POSIX only: elsewhere the
// limit is never active and tests that need it skip.

#include <QtGlobal>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return active_; }

private:
    bool active_ = false;
    quint64 savedCurrent_ = 0;
    void (*savedHandler_)(int) = nullptr;
};
