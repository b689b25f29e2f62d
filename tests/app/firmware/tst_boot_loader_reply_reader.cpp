// The boot loader's message reader: its four states byte by byte, what one read or a
// series of reads reports, and the reset.

#include <QtTest>

#include "BootLoaderReplyReader.h"

namespace {
using Message = BootLoaderReplyReader::Message;

// The switch names each enumerator and has no default, so a compiler that warns about unhandled
// enumerators points here when a message is added. None leaves by break and shares the final
// return.
QString name(Message message)
{
    switch (message) {
    case Message::StartRequest:
        return QStringLiteral("start");
    case Message::Refusal:
        return QStringLiteral("refusal");
    case Message::Acceptance:
        return QStringLiteral("acceptance");
    case Message::None:
        break;
    }
    return QStringLiteral("none");
}

// A reader with the state and record an owner keeps.
struct OwnedReader
{
    // The reader works on these two members and not on copies of its own, which is why the tests
    // can look at state and record after a read. They stand before the reader because members are
    // initialised in order of declaration.
    int state = 0;
    quint8 record[BootLoaderReplyReader::kRecordBytes] = {};
    BootLoaderReplyReader reader{state, record};

    // The names of what each read reports, space-separated.
    QString readAll(const QStringList& hexReads)
    {
        // A list entry goes to read() whole, so the split decides which bytes share a read:
        // {"AAAA"} gives "start", {"AA", "AA"} gives "none start".
        QStringList names;
        for (const QString& hex : hexReads)
            names << name(reader.read(QByteArray::fromHex(hex.toLatin1())));
        return names.join(' ');
    }

    QString recordHex() const
    {
        // sizeof covers the whole array because record is an array member, not a pointer. Places
        // not yet filled show as zeros, so a record holding AA 55 reads AA550000.
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(record), sizeof record).toHex().toUpper());
    }
};
}

class TestBootLoaderReplyReader : public QObject
{
    Q_OBJECT
private slots:
    void transitions_data();
    void transitions();
    void reads_data();
    void reads();
    void resetForgetsAHalfMessage_data();
    void resetForgetsAHalfMessage();
};

void TestBootLoaderReplyReader::transitions_data()
{
    // `before` brings the reader into its state; the byte then goes in a read of its own.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("stateBefore");
    QTest::addColumn<QString>("byte");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<QString>("recordAfter");
    QTest::addColumn<QString>("message");

    // The rows follow one message along: AA leads to state 1, 55 to 2, 01 or FF to 3, and a
    // closing AA reports it and returns to 0. A byte that does not fit the state drops everything
    // saved so far.
    QTest::newRow("0, AA: head saved") << "" << 0 << "AA" << 1 << "AA000000" << "none";
    QTest::newRow("0, 55: ignored") << "" << 0 << "55" << 0 << "00000000" << "none";
    QTest::newRow("0, 01: ignored") << "" << 0 << "01" << 0 << "00000000" << "none";
    QTest::newRow("0, 00: ignored") << "" << 0 << "00" << 0 << "00000000" << "none";
    QTest::newRow("1, 55: second byte saved") << "AA" << 1 << "55" << 2 << "AA550000" << "none";
    QTest::newRow("1, AA: start request") << "AA" << 1 << "AA" << 0 << "00000000" << "start";
    QTest::newRow("1, 01: cleared") << "AA" << 1 << "01" << 0 << "00000000" << "none";
    QTest::newRow("1, FF: cleared") << "AA" << 1 << "FF" << 0 << "00000000" << "none";
    QTest::newRow("2, 01: kind saved") << "AA55" << 2 << "01" << 3 << "AA550100" << "none";
    QTest::newRow("2, FF: kind saved") << "AA55" << 2 << "FF" << 3 << "AA55FF00" << "none";
    // AA in the third place clears the record and leaves state 0, not 1: the byte that breaks a
    // message is not taken as the head of the next one.
    QTest::newRow("2, AA: cleared") << "AA55" << 2 << "AA" << 0 << "00000000" << "none";
    QTest::newRow("2, 55: cleared") << "AA55" << 2 << "55" << 0 << "00000000" << "none";
    QTest::newRow("2, 02: cleared") << "AA55" << 2 << "02" << 0 << "00000000" << "none";
    // Both replies end with the same byte, so the kind saved in the third place tells acceptance
    // from refusal. The record is zero again once the read returns.
    QTest::newRow("3 after 01, AA: acceptance") << "AA5501" << 3 << "AA" << 0 << "00000000" << "acceptance";
    QTest::newRow("3 after FF, AA: refusal") << "AA55FF" << 3 << "AA" << 0 << "00000000" << "refusal";
    QTest::newRow("3, 00: cleared") << "AA5501" << 3 << "00" << 0 << "00000000" << "none";
    QTest::newRow("3, 55: cleared") << "AA55FF" << 3 << "55" << 0 << "00000000" << "none";
    QTest::newRow("3, 01: cleared") << "AA5501" << 3 << "01" << 0 << "00000000" << "none";
}

void TestBootLoaderReplyReader::transitions()
{
    QFETCH(QString, before);
    QFETCH(int, stateBefore);
    QFETCH(QString, byte);
    QFETCH(int, stateAfter);
    QFETCH(QString, recordAfter);
    QFETCH(QString, message);

    OwnedReader r;
    // The leading bytes must report nothing themselves, and the state is compared before the byte
    // under test goes in, so a wrong starting point fails here and not as a wrong transition.
    QCOMPARE(r.readAll({before}), QStringLiteral("none"));
    QCOMPARE(r.state, stateBefore);
    QCOMPARE(r.readAll({byte}), message);
    QCOMPARE(r.state, stateAfter);
    QCOMPARE(r.recordHex(), recordAfter);
}

void TestBootLoaderReplyReader::reads_data()
{
    // One entry of `reads` per read, in hex; `messages` what each read reports.
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QString>("messages");

    QTest::newRow("start request") << QStringList{"AAAA"} << "start";
    QTest::newRow("start request over two reads") << QStringList{"AA", "AA"} << "none start";
    QTest::newRow("noise before a start request") << QStringList{"1337AA00AAAA"} << "start";
    QTest::newRow("acceptance") << QStringList{"AA5501AA"} << "acceptance";
    QTest::newRow("refusal") << QStringList{"AA55FFAA"} << "refusal";
    QTest::newRow("acceptance cut after AA 55") << QStringList{"AA55", "01AA"} << "none acceptance";
    QTest::newRow("acceptance a byte a read")
        << QStringList{"AA", "55", "01", "AA"} << "none none none acceptance";
    QTest::newRow("replies in reads of their own")
        << QStringList{"AA55FFAA", "AA5501AA", "AAAA"} << "refusal acceptance start";
    QTest::newRow("two acceptances in one read act once") << QStringList{"AA5501AAAA5501AA"} << "acceptance";
    // A read reports one message, the last it recognised: the refusal here is complete, yet the
    // acceptance behind it in the same read replaces it.
    QTest::newRow("the read's last reply acts") << QStringList{"AA55FFAAAA5501AA"} << "acceptance";
    QTest::newRow("a reply after a start request in one read") << QStringList{"AAAAAA5501AA"} << "acceptance";
    QTest::newRow("a start request after a reply in one read") << QStringList{"AA5501AAAAAA"} << "start";
    // The record keeps the reply's last byte until it is cleared.
    QTest::newRow("a reply's last byte serves a later head")
        << QStringList{"AA55FFAAAA5501", "AA"} << "acceptance none";
    // In the first read the third byte AA breaks the message, 55 and 01 are ignored in state 0,
    // and the last AA is saved as a head. The second read then completes AA 55 01 AA.
    QTest::newRow("a breaking byte is not a new head")
        << QStringList{"AA55AA5501AA", "5501AA"} << "none acceptance";
    // The head left by the first read and the next AA make a start request; 55 and 01 are then
    // ignored, and the last AA waits as a new head.
    QTest::newRow("a pending head makes a start request of a reply")
        << QStringList{"AA", "AA5501AA"} << "none start";
    QTest::newRow("unknown kind") << QStringList{"AA5502AA"} << "none";
    // The 00 in the fourth place clears the message, so the AA of the second read is a head and
    // does not complete the old reply.
    QTest::newRow("reply without its last byte") << QStringList{"AA550100", "AA"} << "none none";
    QTest::newRow("noise after half a reply, then a start request")
        << QStringList{"AA5501", "00AAAA"} << "none start";
    QTest::newRow("noise alone") << QStringList{"0055FF01", "55"} << "none none";
}

void TestBootLoaderReplyReader::reads()
{
    QFETCH(QStringList, reads);
    QFETCH(QString, messages);

    OwnedReader r;
    QCOMPARE(r.readAll(reads), messages);
}

void TestBootLoaderReplyReader::resetForgetsAHalfMessage_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("after the head") << "AA";
    QTest::newRow("after AA 55") << "AA55";
    QTest::newRow("after the kind") << "AA5501";
}

void TestBootLoaderReplyReader::resetForgetsAHalfMessage()
{
    QFETCH(QString, before);

    OwnedReader r;
    QCOMPARE(r.readAll({before}), QStringLiteral("none"));
    // Without the reset the AA that follows would complete a start request after AA, break the
    // message after AA 55, and complete an acceptance after AA 55 01.
    r.reader.reset();
    QCOMPARE(r.state, 0);
    QCOMPARE(r.recordHex(), QStringLiteral("00000000"));
    // What completed the half message before now starts nothing, and a whole one still acts.
    QCOMPARE(r.readAll({"AA", "5501AA"}), QStringLiteral("none acceptance"));
}

// The reader needs no event loop, so this main creates no application object.
QTEST_APPLESS_MAIN(TestBootLoaderReplyReader)
#include "tst_boot_loader_reply_reader.moc"
