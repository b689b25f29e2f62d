/*
 * Keeps a local image of a drive's 256 register words and exchanges it with the drive in read,
 * write and status frames. Requests leave through sendCmd, which takes the data of a write from
 * the image, so callers change the image first and send afterwards. Replies come back through
 * handle_dataSeg, which copies read data into the image or decodes a status and feeds the chart
 * and the speed measurement. Blocking operations repeat a request until its reply or the time
 * limit, and busy holds back operateRegister meanwhile. sendCmd raises missedReplies and an
 * accepted frame zeroes it, which is what the link rules judge by.
 */
#include "CKestro_RVSpd.h"

#include "EventProcessingWait.h"
#include "KestroBlockingOperations.h"
#include "KestroDriveFields.h"
#include "KestroDriveMetaTypes.h"
#include "KestroImageBytes.h"
#include "KestroLinkRules.h"
#include "KestroParameterRows.h"
#include "KestroReplyValues.h"
#include "KestroSerialNumber.h"
#include "KestroSpeedMeasurement.h"

// The parameter table reads register words through byte pointers, low byte first.
#if Q_BYTE_ORDER != Q_LITTLE_ENDIAN
#error "the register image is handed out as little-endian bytes"
#endif

namespace {
constexpr int kImageBytes = 2 * CKestro_RVSpd::kRegCount;
constexpr int kBlockStepMs = 40;   // repeat and check period of a blocking operation
constexpr int kProbeStepMs = 40;   // period of the link-test probes
constexpr int kProbeRegisters = 0x18;  // a probe reads 24 registers from the ID on
// Far above the default maxMissedReplies of 50, so a link test starts from a link that counts as
// down until a frame is accepted.
constexpr int kInitialMissed = 1000;
constexpr int kRegisterOpTimeoutMs = 200;
constexpr int kFirstParameter = 1;
constexpr int kLastParameter = 48;

// Command byte that answers each request type; 0 for an unknown type, for which sendCmd sends
// nothing either.
int expectedReply(int type)
{
    switch (type) {
    case CKestro_RVSpd::REG_OP_READ: return CKestro_RVSpd::FRAME_CMD_READ16;
    case CKestro_RVSpd::REG_OP_WRITE: return CKestro_RVSpd::FRAME_CMD_WRITE16;
    case CKestro_RVSpd::REG_OP_STATUS: return CKestro_RVSpd::FRAME_CMD_STATUS16;
    default: return 0;
    }
}

bool insideImage(qint64 add, qint64 count)
{
    return KestroImageBytes::inside(add, count, CKestro_RVSpd::kRegCount);
}
}

CKestro_RVSpd::CKestro_RVSpd(QObject* parent, CComm_port_Base* port)
    : CKestro_device_Base(parent, port)
{
    KestroDriveMetaTypes::registerAll();
}

CKestro_RVSpd::~CKestro_RVSpd() = default;

static_assert(KestroDriveFields::declaredBy<CKestro_RVSpd>(), "the shared helpers' members");

quint8* CKestro_RVSpd::imageBytes()
{
    // Byte 2 * r is the low byte of register r and 2 * r + 1 its high byte. Access through an
    // unsigned char pointer is exempt from the aliasing rules, so the cast is legal.
    return reinterpret_cast<quint8*>(registerImage);
}

void CKestro_RVSpd::setUnlockKey(quint16 key)
{
    unlockKey_ = key;
}

quint16 CKestro_RVSpd::unlockKey() const
{
    return unlockKey_;
}

bool CKestro_RVSpd::isConnected()
{
    return KestroLinkRules::isConnected(*this);
}

bool CKestro_RVSpd::isAllowedToOperate()
{
    return KestroLinkRules::isAllowedToOperate(*this);
}

void CKestro_RVSpd::Sleep(int ms)
{
    EventProcessingWait::waitFor(ms);
}

void CKestro_RVSpd::sendCmd(int type, int add, int num)
{
    sendData.clear();
    int command = 0;
    int reg = add;
    switch (type) {
    case REG_OP_READ:
        // The count travels as a single byte, so a num of 256 would go out as 0.
        sendData.append(static_cast<char>(num));
        command = FRAME_CMD_READ16;
        break;
    case REG_OP_WRITE:
        // A write that leaves the image returns here, before missedReplies is raised, so a request
        // never sent does not count against the link.
        if (!insideImage(add, qMax(num, 0)))
            return;
        for (int i = 0; i < num; ++i) {
            // Low byte first: a register holding 0x0102 goes out as 02 01.
            sendData.append(static_cast<char>(registerImage[add + i] & 0xFF));
            sendData.append(static_cast<char>(registerImage[add + i] >> 8));
        }
        command = FRAME_CMD_WRITE16;
        break;
    case REG_OP_STATUS:
        command = FRAME_CMD_STATUS16;
        reg = 0;
        break;
    default:
        return;
    }
    // A copy: nested requests during a wait refill sendData.
    const QByteArray data = sendData;
    emit sendFrame(deviceId, command, reg, data);
    ++missedReplies;
}

void CKestro_RVSpd::modifyMap(int add, QList<qint16> list)
{
    for (int i = 0; i < list.size(); ++i) {
        // Widened before adding, so a large add cannot overflow. Each value is checked by itself:
        // with add = -1 and three values, the first is dropped and the others land in registers 0
        // and 1.
        const qint64 reg = qint64(add) + i;
        if (insideImage(reg, 1))
            registerImage[reg] = static_cast<quint16>(list.at(i));
    }
}

void CKestro_RVSpd::operateRegister(int type, int add, int num)
{
    // The request is dropped, not queued, while the port is closed or a blocking operation runs;
    // the caller gets no sign of it.
    if (!p_commPort->connected || busy)
        return;
    sendCmd(type, add, num);
}

void CKestro_RVSpd::operateRegister_block(int type, int add, int num, int timeout, bool* p_result)
{
    const bool ok = KestroBlockingOperations::request(*this, busyNesting_, type, add, num, timeout, kBlockStepMs,
                                                      expectedReply(type));
    if (p_result)
        *p_result = ok;
}

void CKestro_RVSpd::probe(int id, int timeout, bool* p_result)
{
    const KestroBlockingOperations::Probe frame{kProbeStepMs, kInitialMissed, FRAME_CMD_READ16, kRegId,
                                                kProbeRegisters};
    const bool ok = KestroBlockingOperations::probe(*this, busyNesting_, id, timeout, frame, [] {});
    if (p_result)
        *p_result = ok;
}

void CKestro_RVSpd::test_comm(int timeout, bool* p_result)
{
    // -1 stands for no particular drive address: the shared probe then sends to the current
    // deviceId.
    probe(-1, timeout, p_result);
}

void CKestro_RVSpd::test_comm_broadcast(int timeout, bool* p_result)
{
    probe(KestroLinkRules::kBroadcastId, timeout, p_result);
}

bool CKestro_RVSpd::SetSearchID(int para)
{
    KestroLinkRules::adoptSearchId(*this, para);
    return true;
}

bool CKestro_RVSpd::SetID(int ID)
{
    // The ID and the register after it go out together, as the drive's tools send them.
    auto writeId = [&] {
        // Sent while deviceId still holds the old ID, since changeId switches it only after this
        // write. The new ID stays in the image even if the change is not confirmed.
        registerImage[kRegId] = static_cast<quint16>(ID);
        sendCmd(REG_OP_WRITE, kRegId, 2);
    };
    auto confirm = [&] {
        bool ok = false;
        // deviceId and pendingId both hold the new ID by now, so frames from the old one no longer
        // pass handle_dataSeg.
        operateRegister_block(REG_OP_READ, kRegId, 2, kRegisterOpTimeoutMs, &ok);
        return ok;
    };
    return KestroBlockingOperations::changeId(*this, busyNesting_, ID, writeId, confirm);
}

void CKestro_RVSpd::ReadRegister(short add, short length, int* p_result)
{
    Q_UNUSED(length); // two registers are read, whatever the table asks for
    const int result = KestroBlockingOperations::registerResult(*this, [&] {
        bool ok = false;
        operateRegister_block(REG_OP_READ, add, 2, kRegisterOpTimeoutMs, &ok);
        return ok;
    });
    if (p_result)
        *p_result = result;
}

void CKestro_RVSpd::writeRegister(short add, quint8* data_pointer, short length, int* p_result)
{
    const int result = KestroBlockingOperations::registerResult(*this, [&] {
        // An ID change needs SetID, because the drive has to be addressed under its new ID for the
        // confirmation. An ID that SetID refuses is reported as REG_RESULT_NO_REPLY, although
        // nothing was sent.
        if (add == kRegId)
            return data_pointer && length >= 1 && SetID(data_pointer[0]);
        // The registers the bytes fall into; nothing is sent for any that leave the image.
        const int bytes = qMax<int>(length, 0);
        // Rounded up to whole registers: 3 bytes take 2 registers, and the high byte of the second
        // goes out with the value the image already held.
        const int registers = (bytes + 1) / 2;
        if (!insideImage(add, registers) || (!data_pointer && bytes > 0))
            return false;
        quint8* image = imageBytes() + 2 * add;
        // The image changes before the drive answers and is not rolled back when no reply comes.
        for (int i = 0; i < bytes; ++i)
            image[i] = data_pointer[i];
        bool ok = false;
        operateRegister_block(REG_OP_WRITE, add, registers, kRegisterOpTimeoutMs, &ok);
        return ok;
    });
    if (p_result)
        *p_result = result;
}

void CKestro_RVSpd::GetRegisterValue(short add, quint8* data_pointer, short length)
{
    if (data_pointer)
        KestroImageBytes::copyOut(imageBytes(), kImageBytes, 2 * qint64(add), data_pointer, length);
    // A busy flag that no running operation holds would make operateRegister drop its requests, so
    // it is cleared here.
    busyNesting_.clearBusyUnlessRunning();
}

void CKestro_RVSpd::readAllPara(bool* p_result)
{
    const bool all = KestroBlockingOperations::readParameters(*this, busyNesting_, [this] {
        // The first register without an answer ends the read.
        bool ok = true;
        // Each request asks for registers r and r + 1, so neighbours overlap and the last one, at
        // 48, also covers 49.
        for (int r = kFirstParameter; r <= kLastParameter && ok; ++r)
            operateRegister_block(REG_OP_READ, r, 2, kRegisterOpTimeoutMs, &ok);
        return ok;
    });
    if (p_result)
        *p_result = all;
}

void CKestro_RVSpd::readParaRequest(short num, qint16* addressArray)
{
    KestroParameterRows::publish(*this, num, addressArray, kRegSn, imageBytes(), kImageBytes, 2, rowBuffers_);
}

void CKestro_RVSpd::savePara()
{
    // Two registers are requested, so the lock word that follows kRegSave goes out too, with
    // whatever the image holds, such as the value UnlockPara last put there.
    registerImage[kRegSave] = 1;
    operateRegister(REG_OP_WRITE, kRegSave, 2);
}

void CKestro_RVSpd::UnlockPara(bool para)
{
    // true locks by writing 0 and false writes the key. sendCmd is called directly, so this goes
    // out even while busy is set.
    registerImage[kRegLock] = para ? 0 : unlockKey_.load();
    sendCmd(REG_OP_WRITE, kRegLock, 1);
}

void CKestro_RVSpd::handle_dataSeg(int ID_rcv, int type_cmd_rcv, int address_rcv, QByteArray dataSeg,
                                   qlonglong timestamp)
{
    // Outside a link test only this drive's frames count, so another drive on the line
    // cannot keep the link alive.
    if (!searching && ID_rcv != deviceId && ID_rcv != pendingId)
        return;
    // One accepted frame ends the acceptance of foreign IDs; the link test sets the flag again
    // before each probe.
    searching = false;
    missedReplies = 0;

    if (type_cmd_rcv == FRAME_CMD_READ16) {
        const qint64 from = 2 * qint64(address_rcv);
        // A reply that would run past the image is dropped whole: 4 bytes from register 255 would
        // end at byte 514 of 512.
        if (address_rcv >= 0 && address_rcv < kRegCount && from + dataSeg.size() <= kImageBytes) {
            quint8* image = imageBytes() + from;
            for (int i = 0; i < dataSeg.size(); ++i)
                image[i] = static_cast<quint8>(dataSeg.at(i));
        }
    } else if (type_cmd_rcv == FRAME_CMD_STATUS16 || type_cmd_rcv == FRAME_CMD_WRITE16) {
        // Write replies are decoded with the same layout as status replies, so a write also
        // refreshes the positions and advances the speed measurement.
        decodeStatus(dataSeg, timestamp);
    }
}

void CKestro_RVSpd::decodeStatus(const QByteArray& d, qint64 frameTime)
{
    namespace V = KestroReplyValues;
    targetRaw = V::word(d, 0, 1);
    targetPos = targetRaw;
    actualRaw = V::word(d, 2, 3);
    actualPos = actualRaw;
    currentMa = V::word(d, 4, 5);
    forceGram = V::word(d, 6, 7);
    forceN = V::forceNewton(forceGram);
    sensorRaw = V::word(d, 8, 9);
    temperature = V::byteAt(d, 10);
    faultBits = static_cast<quint16>(V::byteAt(d, 11));

    // Receivers tell the values apart by position alone, so the order of this list must stay as it
    // is.
    emit showDataOnChart(frameTime, QList<double>{targetPos, actualPos, currentMa, sensorRaw, forceN});
    // Runs after the decoding because it works on the targetRaw, actualRaw and currentMa of this
    // reply.
    KestroSpeedMeasurement::update(*this, frameTime);
}

void CKestro_RVSpd::generate_string_from_SN()
{
    // Works on the image alone, so registers 3 to 5 must have been read from the drive before. The
    // type word also yields the stroke that turns positions into millimetres for the speed
    // measurement.
    const quint16 typeWord = registerImage[kRegSn];
    snText = KestroSerialNumber::text(typeWord, registerImage[kRegSn + 1], registerImage[kRegSn + 2]);
    strokeMm = KestroSerialNumber::strokeMm(KestroSerialNumber::sizeCode(typeWord));
}
