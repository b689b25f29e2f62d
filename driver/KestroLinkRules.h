#pragma once
// Link-state rules shared by the drive classes (members as in KestroDriveFields.h): a
// count of requests sent since the last accepted frame, limits on it, and the drive IDs a
// drive accepts.

#include <QtGlobal>

namespace KestroLinkRules {

constexpr int kBroadcastId = 0xFF;
constexpr int kMinDriveId = 1;       // 0xFF is every drive's address; the drives take 1 to 254
constexpr int kMaxDriveId = 254;
constexpr int kParaReadMaxMissed = 9;

inline bool isValidDriveId(int id)
{
    return id >= kMinDriveId && id <= kMaxDriveId;
}

template <class Drive>
bool isConnected(const Drive& d)
{
    return d.missedReplies <= d.maxMissedReplies;
}

// Connected (asked through the virtual table) and not inside a blocking operation.
template <class Drive>
bool isAllowedToOperate(Drive& d)
{
    return d.isConnected() && !d.busy;
}

// Register reads and writes are attempted only while this holds.
template <class Drive>
bool linkUp(const Drive& d)
{
    return isConnected(d) && d.p_commPort->connected;
}

template <class Drive>
void adoptSearchId(Drive& d, int para)
{
    d.missedReplies = 0;
    d.deviceId = static_cast<qint16>(para);
}

} // namespace KestroLinkRules
