/*
 * Turns plain numbers into label texts through static functions that keep no state. The fault and
 * error tables hold untranslated strings, marked so that Qt's translation tools collect them; tr()
 * translates them at each call. The position of a string in its table is its meaning, a bit number
 * or an error value, so rows must not be reordered.
 */
#include "StatusTexts.h"

#include "CComm_port_Base.h"

#include <iterator>

namespace {
// Bits 0..4 of the fault byte, in the order they are listed.
const char* const kFaultTexts[] = {
    QT_TRANSLATE_NOOP("MainWindow", "堵转 "),
    QT_TRANSLATE_NOOP("MainWindow", "过温 "),
    QT_TRANSLATE_NOOP("MainWindow", "过流 "),
    QT_TRANSLATE_NOOP("MainWindow", "异常 "),
    QT_TRANSLATE_NOOP("MainWindow", "参数需要保存"),
};

// QSerialPort::SerialPortError 1..13 by value (0, no error, shows nothing).
const char* const kErrorNames[] = {
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::DeviceNotFoundError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::PermissionError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::OpenError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::ParityError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::FramingError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::BreakConditionError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::WriteError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::ReadError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::ResourceError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::UnsupportedOperationError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::UnknownError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::TimeoutError"),
    QT_TRANSLATE_NOOP("MainWindow", "QSerialPort::NotOpenError"),
};
// Taken from the table, so the range check in errorText() follows when a name is added.
constexpr int kErrorNameCount = int(std::size(kErrorNames));
}

QString StatusTexts::driveText(double temperature, quint16 faultBits)
{
    return temperatureText(temperature) + faultText(faultBits);
}

QString StatusTexts::temperatureText(double temperature)
{
    // The cast cuts toward zero: 36.9 becomes 36 and is padded to " 36", -5.7 becomes -5.
    const qint16 degrees = static_cast<qint16>(static_cast<int>(temperature));
    return tr("温度") + QStringLiteral("%1℃。").arg(degrees, 3, 10, QLatin1Char(' '));
}

QString StatusTexts::faultText(quint16 faultBits)
{
    // The high byte is ignored: 0x0100 gives an empty text. 0x05 lists bits 0 and 2, "堵转 过流 ".
    const quint8 low = static_cast<quint8>(faultBits & 0xFF);
    if (low == 0)
        return QString();
    QString text = tr("故障：");
    for (int bit = 0; bit < int(std::size(kFaultTexts)); ++bit)
        if (low & (1u << bit))
            text += tr(kFaultTexts[bit]);
    return text + QStringLiteral("！！！");
}

bool StatusTexts::speedMeasured(double extendSpeed, double extendCurrent)
{
    // Both must be above zero; the retract values are not asked.
    return extendSpeed > 0 && extendCurrent > 0;
}

QString StatusTexts::speedText(double extendSpeed, double extendCurrent,
                               double retractSpeed, double retractCurrent)
{
    return QStringLiteral("伸长:%1mm/s,%2mA;缩回:%3mm/s,%4mA;")
        .arg(general(extendSpeed), general(extendCurrent), general(retractSpeed), general(retractCurrent));
}

QString StatusTexts::portText(const QString& portName, int baudRate, int deviceId)
{
    // The port name is joined outside arg(), so a percent sign in it cannot be taken for a place
    // marker.
    return portName + QStringLiteral(",%1,DI:%2").arg(baudRate).arg(deviceId);
}

QString StatusTexts::linkText(int lastSerialError, int missedReplies)
{
    // Missed replies count only while the port has no error: 9 still read as connected, 10 as a
    // silent drive. With an error the port's text wins, whatever the count.
    if (lastSerialError == 0)
        return missedReplies <= kMaxQuietMisses ? tr("连接OK") : tr("驱动器没有回复！");
    if (lastSerialError == SERIAL_NOT_OPENED)
        return tr("串口未打开！");
    return tr("串口错误！");
}

std::optional<QString> StatusTexts::errorText(int lastSerialError)
{
    // An empty string is a value of its own and clears the label, unlike nullopt.
    if (lastSerialError == 0)
        return QString();
    if (lastSerialError < 1 || lastSerialError > kErrorNameCount)
        return std::nullopt;
    // The table starts at error 1, hence the shift: error 2 reads entry 1, PermissionError.
    return tr(kErrorNames[lastSerialError - 1]);
}

QString StatusTexts::general(double value)
{
    // 12.50 gives "12.5", 1234567 gives "1.23457e+06".
    return QString::number(value, 'g', 6);
}
