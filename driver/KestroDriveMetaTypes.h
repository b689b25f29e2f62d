#pragma once
// Argument types of the drive objects' queued and blocking connections, known by name.

#include <QList>
#include <QMetaType>

// The chart feed and the blocking calls cross threads by queued connections, which copy
// their arguments: every argument type must be registered under its name.
namespace KestroDriveMetaTypes {

inline void registerAll()
{
    qRegisterMetaType<QList<double>>("QList<double>");
    qRegisterMetaType<QList<qint16>>("QList<qint16>");
    qRegisterMetaType<bool*>("bool*");
    qRegisterMetaType<int*>("int*");
    qRegisterMetaType<quint8*>("quint8*");
    qRegisterMetaType<quint8**>("quint8**");
    qRegisterMetaType<qint16*>("qint16*");
}

} // namespace KestroDriveMetaTypes
