// The checked connection by signature text: a good one connects and counts nothing, a
// bad one warns naming both ends and is counted.

#include <QTimer>
#include <QtTest>

#include "SignatureConnection.h"

// The test object is sender and receiver in the good case and only the receiver in the failing
// ones, where a QTimer sends. The failure count lives in SignatureConnection and outlasts a single
// test, so each test resets it before connecting.
class TestSignatureConnection : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
signals:
    void ping();
public slots:
    // Kept out of the private slots because QtTest would run it there as a test of its own.
    void onPing() { ++calls; }
private slots:
    void goodConnection();
    void failures_data();
    void failures();
};

void TestSignatureConnection::goodConnection()
{
    SignatureConnection::resetFailureCount();
    calls = 0;
    QVERIFY(SignatureConnection::connect(this, SIGNAL(ping()), this, SLOT(onPing())));
    // Sender and receiver are in the same thread, so the slot has run by the time emit returns.
    emit ping();
    QCOMPARE(calls, 1);
    QCOMPARE(SignatureConnection::failureCount(), 0);
}

void TestSignatureConnection::failures_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<bool>("nullReceiver");
    // SIGNAL and SLOT only turn their argument into text, so the wrong capital in timeOut()
    // compiles and fails at run time.
    QTest::newRow("no such signal") << QByteArray(SIGNAL(timeOut())) << QByteArray(SLOT(onPing())) << false;
    QTest::newRow("no such slot") << QByteArray(SIGNAL(timeout())) << QByteArray(SLOT(onPing(int))) << false;
    // Both signatures are good here; the null receiver alone causes the failure.
    QTest::newRow("no receiver") << QByteArray(SIGNAL(timeout())) << QByteArray(SLOT(onPing())) << true;
}

void TestSignatureConnection::failures()
{
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, slot);
    QFETCH(bool, nullReceiver);
    SignatureConnection::resetFailureCount();
    QTimer timer;
    timer.setObjectName(QStringLiteral("refresh"));
    setObjectName(QStringLiteral("window"));
    // An expected message that does not arrive fails the test, so Qt's own warning is expected
    // only in the rows with a receiver.
    if (!nullReceiver)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QObject::connect")));
    // mid(1) removes the code digit that SIGNAL and SLOT put before the signature, and escape()
    // keeps its parentheses literal. The first row thus expects: SignatureConnection: failed to
    // connect QTimer("refresh") timeOut() to TestSignatureConnection("window") onPing().
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
        QStringLiteral("^SignatureConnection: failed to connect QTimer\\(\"refresh\"\\) %1 to %2 %3$")
            .arg(QRegularExpression::escape(QString::fromLatin1(signal.mid(1))),
                 nullReceiver ? QStringLiteral("\\(null\\)")
                              : QStringLiteral("TestSignatureConnection\\(\"window\"\\)"),
                 QRegularExpression::escape(QString::fromLatin1(slot.mid(1))))));
    const QMetaObject::Connection c = SignatureConnection::connect(
        &timer, signal.constData(), nullReceiver ? nullptr : this, slot.constData());
    QVERIFY(!c);
    QCOMPARE(SignatureConnection::failureCount(), 1);
}

QTEST_MAIN(TestSignatureConnection)
#include "tst_signature_connection.moc"
