#pragma once
// What the shared drive helpers (the Kestro*.h templates in this folder) need of a drive
// object. They take the drive as `Drive& d` and use these public members by name; both
// drive classes declare them, and each checks that it does with
//     static_assert(KestroDriveFields::declaredBy<CKestro_RV>());
// so a rename fails to compile here, at the one place that lists them.
//
// Link state and identity (KestroLinkRules, KestroBlockingOperations)
//   p_commPort        CComm_port_Base*  the codec: connected and the last-frame fields
//   missedReplies     atomic int        requests sent since the last received frame
//   maxMissedReplies  int               connected while missedReplies is at most this
//   busy              atomic bool       a blocking operation runs (KestroBusyNesting keeps it)
//   deviceId          atomic qint16     ID of every request; set by the link test and SetID
//   pendingId         qint16            second ID whose replies the blocking requests accept
//   searching         bool              set before each probe, so any drive's reply counts
//   isConnected()     virtual           the link rule, asked through the virtual table
//   sendCmd(t, a, n)                    sends one request (counted in missedReplies)
//   Sleep(ms)                           the drive's event-processing wait
//   sendFrame(...)    signal            what a probe emits (probes are not counted)
// Parameter-table rows (KestroParameterRows)
//   paraPointers      quint8*[100]      the rows handed to the table
//   snText            QString           serial-number text
//   generate_string_from_SN()           fills snText from the image
//   update_StringSN, paraTableUpdated   signals to the table
// Speed measurement (KestroSpeedMeasurement), from successive status replies
//   targetRaw, actualRaw, prevActualRaw     qint16         positions of the reply, 0..2000
//   currentMa                               double         current of the reply
//   strokeMm                                atomic double  turns positions into mm
//   extending, retracting                   int            1 while that measurement runs
//   extendStartPos, extendEndPos,
//   retractStartPos, retractEndPos          qint16         where each one began and ended
//   extendStartTime, extendEndTime,
//   retractStartTime, retractEndTime        qint64 ms      when (frame time stamps)
//   extendSpeed, retractSpeed,
//   extendCurrent, retractCurrent           atomic double  the results, mm/s and mA
//   currentSum, currentCount                double         mean current of the one running

#include <type_traits>

namespace KestroDriveFields {

// True for a class that declares every name above; decltype only looks, nothing runs.
template <class Drive>
constexpr bool declaredBy()
{
    Drive* d = nullptr;
    return std::is_void_v<decltype(
        // link state and identity
        void(d->p_commPort->connected), void(d->missedReplies), void(d->maxMissedReplies),
        void(d->busy), void(d->deviceId), void(d->pendingId), void(d->searching),
        void(d->isConnected()), void(d->sendCmd(0, 0, 0)), void(d->Sleep(0)), void(&Drive::sendFrame),
        // parameter-table rows
        void(d->paraPointers), void(d->snText), void(d->generate_string_from_SN()),
        void(&Drive::update_StringSN), void(&Drive::paraTableUpdated),
        // speed measurement
        void(d->targetRaw), void(d->actualRaw), void(d->prevActualRaw), void(d->currentMa),
        void(d->strokeMm), void(d->extending), void(d->retracting),
        void(d->extendStartPos), void(d->extendEndPos), void(d->retractStartPos), void(d->retractEndPos),
        void(d->extendStartTime), void(d->extendEndTime), void(d->retractStartTime), void(d->retractEndTime),
        void(d->extendSpeed), void(d->retractSpeed), void(d->extendCurrent), void(d->retractCurrent),
        void(d->currentSum), void(d->currentCount))>;
}

} // namespace KestroDriveFields
