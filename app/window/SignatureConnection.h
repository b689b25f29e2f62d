#pragma once
// The one way the program connects by signature text (SIGNAL()/SLOT()): such a
// connection fails silently at run time, so every failure is reported with both ends
// named and counted process-wide, and the tests check that none failed.

#include <QMetaObject>
#include <Qt>

class QObject;

namespace SignatureConnection {

// Connects as QObject::connect does; on failure warns and counts.
QMetaObject::Connection connect(const QObject* sender, const char* signal,
                                const QObject* receiver, const char* method,
                                Qt::ConnectionType type = Qt::AutoConnection);

// Failed connections since the process started (or the last reset).
int failureCount();
void resetFailureCount();

} // namespace SignatureConnection
