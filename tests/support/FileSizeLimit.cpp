/*
 * Lowers the soft RLIMIT_FSIZE on construction and puts the saved limit and signal handler back on
 * destruction, provided the lowering succeeded.
 */
#include "FileSizeLimit.h"

#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
#ifdef Q_OS_UNIX
    struct rlimit limit;
    if (bytes < 0 || getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    savedCurrent_ = limit.rlim_cur;
    // Ignored before the limit drops, because SIGXFSZ would by default end the process.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!active_)
        std::signal(SIGXFSZ, savedHandler_);
#else
    Q_UNUSED(bytes);
#endif
}

FileSizeLimit::~FileSizeLimit()
{
#ifdef Q_OS_UNIX
    if (!active_)
        return;
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(savedCurrent_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler_);
#endif
}
