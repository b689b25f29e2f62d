/*
 * Wraps Qt's text-based connect so that a failed connection leaves a warning and raises a
 * process-wide counter, while the caller still gets the connection handle.
 */
#include "SignatureConnection.h"

#include <QDebug>
#include <QObject>

#include <atomic>

namespace {

// Atomic, so connections made in different threads are counted without a lock.
std::atomic<int> g_failures{0};

QString describe(const QObject* o)
{
    if (!o)
        return QStringLiteral("(null)");
    return QStringLiteral("%1(\"%2\")")
        .arg(QLatin1String(o->metaObject()->className()), o->objectName());
}

// SIGNAL() and SLOT() prefix their text with a code digit; the report shows the name.
const char* bare(const char* text)
{
    // SIGNAL(timeout()) arrives as a digit followed by "timeout()"; only that one digit is
    // skipped, and null text is shown as "(null)".
    return (text && *text >= '0' && *text <= '9') ? text + 1 : (text ? text : "(null)");
}

} // namespace

QMetaObject::Connection SignatureConnection::connect(const QObject* sender, const char* signal,
                                                     const QObject* receiver,
                                                     const char* method,
                                                     Qt::ConnectionType type)
{
    QMetaObject::Connection c;
    // A null end or text leaves c invalid, so it is counted and reported like a signature that
    // does not match.
    if (sender && receiver && signal && method)
        c = QObject::connect(sender, signal, receiver, method, type);
    if (!c) {
        ++g_failures;
        qWarning().noquote() << "SignatureConnection: failed to connect" << describe(sender)
                             << bare(signal) << "to" << describe(receiver) << bare(method);
    }
    return c;
}

int SignatureConnection::failureCount()
{
    return g_failures.load();
}

void SignatureConnection::resetFailureCount()
{
    g_failures.store(0);
}
