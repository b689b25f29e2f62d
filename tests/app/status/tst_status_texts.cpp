// The status-bar texts from plain values: temperature, faults, speeds, port, link and
// serial error names, and which of them go through the translator.

#include <QtTest>

#include <cstdio>

#include "RecordingTranslator.h"
#include "StatusTexts.h"

namespace {
// What printf's %g gives for a value.
QString printfGeneral(double value)
{
    // %g keeps at most six significant digits, drops trailing zeros and goes over to an exponent
    // when the power of ten is below -4 or at least 6: 1234567 gives 1.23457e+06, 13.0 gives 13.
    // Such a text is far shorter than the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return QString::fromLatin1(buffer);
}

// Builds the expected form of a text that went through the translator in the context MainWindow.
// The source is read as UTF-8 because the Chinese literals are not Latin-1.
QString marked(const char* source)
{
    return RecordingTranslator::mark(QStringLiteral("MainWindow"), QString::fromUtf8(source));
}
}

// Qt Test runs a slot whose name ends in _data before the slot it is named after, then calls that
// slot once for each row added. The column names and types in a _data slot must therefore match
// the QFETCH lines of its partner, or the fetch fails at run time.
class TestStatusTexts : public QObject
{
    Q_OBJECT
private slots:
    void temperature_data();
    void temperature();
    void faults_data();
    void faults();
    void driveTextJoinsBoth();
    void speedShownOnlyWhenMeasured_data();
    void speedShownOnlyWhenMeasured();
    void speedNumbersAsPrintfGeneral_data();
    void speedNumbersAsPrintfGeneral();
    void portText();
    void link_data();
    void link();
    void errorNames_data();
    void errorNames();
    void translatedInMainWindowContext();
};

// The expected number is the value cut toward zero, then cut to a signed 16-bit integer, then
// right-aligned in a field of three: 25.7 gives " 25", 5.9 gives "  5" and 100 gives "100" with no
// space.
void TestStatusTexts::temperature_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<QString>("text");
    QTest::newRow("25.7 truncated") << 25.7 << QStringLiteral("温度 25℃。");
    QTest::newRow("5.9 two spaces") << 5.9 << QStringLiteral("温度  5℃。");
    QTest::newRow("100 no space") << 100.0 << QStringLiteral("温度100℃。");
    QTest::newRow("zero") << 0.0 << QStringLiteral("温度  0℃。");
    QTest::newRow("-5.9 toward zero") << -5.9 << QStringLiteral("温度 -5℃。");
    // Cutting happens before formatting, so no minus sign is left over from the fraction.
    QTest::newRow("-0.5 is 0") << -0.5 << QStringLiteral("温度  0℃。");
    // The field width is a minimum: four digits are printed in full and push the unit to the
    // right.
    QTest::newRow("wider than the field") << 1234.9 << QStringLiteral("温度1234℃。");
    // 65561 - 65536 = 25, so the upper bits are dropped rather than the value being held at a
    // limit.
    QTest::newRow("cut to 16 bits") << 65561.0 << QStringLiteral("温度 25℃。");
    // 40000 is above 32767 and wraps to 40000 - 65536 = -25536.
    QTest::newRow("16-bit sign") << 40000.0 << QStringLiteral("温度-25536℃。");
}

void TestStatusTexts::temperature()
{
    QFETCH(double, celsius);
    QFETCH(QString, text);
    QCOMPARE(StatusTexts::temperatureText(celsius), text);
}

// Only the low byte counts. Bits 0 to 4 have a name each, listed from the lowest bit up; bits 5 to
// 7 have none but still bring up the opening word and the closing marks. 0x05 is bit 0 plus bit 2,
// hence the first and the third name.
void TestStatusTexts::faults_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0x00 << QString();
    QTest::newRow("stall and over-current") << 0x05 << QStringLiteral("故障：堵转 过流 ！！！");
    QTest::newRow("bit 5 alone") << 0x20 << QStringLiteral("故障：！！！");
    QTest::newRow("bits 5 to 7") << 0xE0 << QStringLiteral("故障：！！！");
    // The low byte is zero here, so the result is empty although the word is not zero.
    QTest::newRow("high byte only") << 0xFF00 << QString();
    QTest::newRow("high byte ignored") << 0x0102 << QStringLiteral("故障：过温 ！！！");
    QTest::newRow("fault") << 0x08 << QStringLiteral("故障：异常 ！！！");
    // The first four names end in a space and this last one does not, so the closing marks follow
    // it directly.
    QTest::newRow("unsaved, no space") << 0x10 << QStringLiteral("故障：参数需要保存！！！");
    QTest::newRow("bits 0 to 4 in order") << 0x1F
        << QStringLiteral("故障：堵转 过温 过流 异常 参数需要保存！！！");
}

void TestStatusTexts::faults()
{
    QFETCH(int, bits);
    QFETCH(QString, text);
    QCOMPARE(StatusTexts::faultText(static_cast<quint16>(bits)), text);
}

// The two parts are joined with nothing between them, and with no fault bit set the temperature
// sentence stands alone.
void TestStatusTexts::driveTextJoinsBoth()
{
    QCOMPARE(StatusTexts::driveText(25.7, 0), QStringLiteral("温度 25℃。"));
    QCOMPARE(StatusTexts::driveText(31.0, 0x05), QStringLiteral("温度 31℃。故障：堵转 过流 ！！！"));
}

// Both values must be strictly above zero; one that is zero or negative is enough to hide the
// pair.
void TestStatusTexts::speedShownOnlyWhenMeasured_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("current");
    QTest::addColumn<bool>("shown");
    QTest::newRow("measured") << 12.5 << 310.0 << true;
    QTest::newRow("no speed") << 0.0 << 310.0 << false;
    QTest::newRow("no current") << 12.5 << 0.0 << false;
    QTest::newRow("negative speed") << -3.0 << 310.0 << false;
    // Rules out a minimum threshold: any positive value counts, however small.
    QTest::newRow("tiny but positive") << 1e-9 << 1e-9 << true;
}

void TestStatusTexts::speedShownOnlyWhenMeasured()
{
    QFETCH(double, speed);
    QFETCH(double, current);
    QFETCH(bool, shown);
    QCOMPARE(StatusTexts::speedMeasured(speed, current), shown);
}

void TestStatusTexts::speedNumbersAsPrintfGeneral_data()
{
    QTest::addColumn<double>("extendSpeed");
    QTest::addColumn<double>("extendCurrent");
    QTest::addColumn<double>("retractSpeed");
    QTest::addColumn<double>("retractCurrent");
    QTest::addColumn<QString>("text"); // empty: build it with printf
    QTest::newRow("as measured") << 12.5 << 310.0 << 13.0 << 280.0
        << QStringLiteral("伸长:12.5mm/s,310mA;缩回:13mm/s,280mA;");
    // Expected by way of printf: 3.14159, 1.23457e+06, 0.0001 and 1.234e-05. The last two lie on
    // either side of the lower switch to an exponent.
    QTest::newRow("six digits") << 3.14159265 << 1234567.0 << 0.0001 << 0.00001234 << QString();
    // The upper switch: 100000 stays as it is, 1000000 becomes 1e+06 and 123456.7 is rounded to
    // 123457.
    QTest::newRow("exponent switch") << 100000.0 << 1000000.0 << 123456.7 << 0.0 << QString();
    // speedText does not check whether a direction was measured; zeros are printed as 0.
    QTest::newRow("retraction unmeasured") << 8.25 << 96.0 << 0.0 << 0.0
        << QStringLiteral("伸长:8.25mm/s,96mA;缩回:0mm/s,0mA;");
}

void TestStatusTexts::speedNumbersAsPrintfGeneral()
{
    QFETCH(double, extendSpeed);
    QFETCH(double, extendCurrent);
    QFETCH(double, retractSpeed);
    QFETCH(double, retractCurrent);
    QFETCH(QString, text);
    // An empty text is the sign to compute the expectation, so a row cannot expect an empty
    // result. The four-argument arg() fills all places in one pass, so an inserted number is never
    // searched for further place markers.
    if (text.isEmpty())
        text = QStringLiteral("伸长:%1mm/s,%2mA;缩回:%3mm/s,%4mA;")
                   .arg(printfGeneral(extendSpeed), printfGeneral(extendCurrent),
                        printfGeneral(retractSpeed), printfGeneral(retractCurrent));
    QCOMPARE(StatusTexts::speedText(extendSpeed, extendCurrent, retractSpeed, retractCurrent), text);
}

// The name goes in unchanged, slashes included, and the numbers carry no digit grouping.
void TestStatusTexts::portText()
{
    QCOMPARE(StatusTexts::portText(QStringLiteral("COM3"), 115200, 1), QStringLiteral("COM3,115200,DI:1"));
    QCOMPARE(StatusTexts::portText(QStringLiteral("/dev/pts/4"), 57600, 254),
             QStringLiteral("/dev/pts/4,57600,DI:254"));
}

// The serial error is looked at before the missed replies. 100 means the port was not opened, any
// other non-zero value, negative ones included, is an error, and only with 0 does the count
// decide, with 10 as the first value that reads as no reply.
void TestStatusTexts::link_data()
{
    QTest::addColumn<int>("lastSerialError");
    QTest::addColumn<int>("missedReplies");
    QTest::addColumn<QString>("text");
    QTest::newRow("answering") << 0 << 0 << QStringLiteral("连接OK");
    QTest::newRow("9 missed still OK") << 0 << 9 << QStringLiteral("连接OK");
    QTest::newRow("10 missed") << 0 << 10 << QStringLiteral("驱动器没有回复！");
    QTest::newRow("after construction") << 0 << 2000 << QStringLiteral("驱动器没有回复！");
    QTest::newRow("never opened") << 100 << 0 << QStringLiteral("串口未打开！");
    QTest::newRow("never opened, silent") << 100 << 2000 << QStringLiteral("串口未打开！");
    QTest::newRow("open error") << 3 << 0 << QStringLiteral("串口错误！");
    // 13 gets the general error text, not the not-opened one, and 50 missed replies do not
    // override it.
    QTest::newRow("not-open error") << 13 << 50 << QStringLiteral("串口错误！");
    QTest::newRow("negative") << -1 << 0 << QStringLiteral("串口错误！");
}

void TestStatusTexts::link()
{
    QFETCH(int, lastSerialError);
    QFETCH(int, missedReplies);
    QFETCH(QString, text);
    QCOMPARE(StatusTexts::linkText(lastSerialError, missedReplies), text);
}

// An empty optional and an optional holding an empty string are different results: 0 yields the
// second, while values outside 0 to 13 yield the first.
void TestStatusTexts::errorNames_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 empty") << 0 << true << QString();
    // The order is the mapping: the name for a value is at index value - 1, so value 3 is
    // OpenError. A name added or removed here must go with the loop's upper bound.
    const char* const names[] = {
        "DeviceNotFoundError", "PermissionError", "OpenError", "ParityError", "FramingError",
        "BreakConditionError", "WriteError", "ReadError", "ResourceError",
        "UnsupportedOperationError", "UnknownError", "TimeoutError", "NotOpenError",
    };
    for (int value = 1; value <= 13; ++value)
        QTest::addRow("%d", value) << value << true
                                   << QStringLiteral("QSerialPort::") + QLatin1String(names[value - 1]);
    QTest::newRow("14 keeps") << 14 << false << QString();
    QTest::newRow("100 keeps") << 100 << false << QString();
    QTest::newRow("-1 keeps") << -1 << false << QString();
    QTest::newRow("int min keeps") << std::numeric_limits<int>::min() << false << QString();
}

void TestStatusTexts::errorNames()
{
    QFETCH(int, value);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    const std::optional<QString> name = StatusTexts::errorText(value);
    QCOMPARE(name.has_value(), shown);
    // A failed QCOMPARE leaves the function, so the optional is known to hold a value when it is
    // dereferenced here.
    if (shown)
        QCOMPARE(*name, text);
}

void TestStatusTexts::translatedInMainWindowContext()
{
    // Must come before the first text is built, because the expectations below contain the
    // translator's marks.
    const auto marking = RecordingTranslator::installMarking();

    // Only the word is translated; the padded number and the unit are added afterwards.
    QCOMPARE(StatusTexts::temperatureText(25.7), marked("温度") + QStringLiteral(" 25℃。"));
    // Each name is looked up on its own, with its trailing space as part of the source text.
    // Dropping that space from a source string would miss its translation.
    QCOMPARE(StatusTexts::faultText(0x1F),
             marked("故障：") + marked("堵转 ") + marked("过温 ") + marked("过流 ") + marked("异常 ")
                 + marked("参数需要保存") + QStringLiteral("！！！"));
    QCOMPARE(StatusTexts::linkText(0, 0), marked("连接OK"));
    QCOMPARE(StatusTexts::linkText(0, 10), marked("驱动器没有回复！"));
    QCOMPARE(StatusTexts::linkText(100, 0), marked("串口未打开！"));
    QCOMPARE(StatusTexts::linkText(5, 0), marked("串口错误！"));
    QCOMPARE(*StatusTexts::errorText(3), marked("QSerialPort::OpenError"));
    // The empty text for 0 carries no mark, so it does not pass through the translator.
    QCOMPARE(*StatusTexts::errorText(0), QString());
    // Neither the speed nor the port text is translated.
    QCOMPARE(StatusTexts::speedText(12.5, 310, 13, 280), QStringLiteral("伸长:12.5mm/s,310mA;缩回:13mm/s,280mA;"));
    QCOMPARE(StatusTexts::portText(QStringLiteral("COM3"), 115200, 1), QStringLiteral("COM3,115200,DI:1"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStatusTexts)
#include "tst_status_texts.moc"
