#pragma once
// The status-bar texts of the main window, composed from plain values (the drive's and
// the port's fields as the status loop reads them). The texts go through the translator
// in the main window's context.

#include <QCoreApplication>
#include <QString>

#include <optional>

class StatusTexts
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // More unanswered requests than this and the link reads as a silent drive.
    static constexpr int kMaxQuietMisses = 9;

    // statusDrive: the temperature text, then the fault text.
    static QString driveText(double temperature, quint16 faultBits);
    // "温度" and the temperature truncated to a 16-bit integer, right-aligned in 3 places.
    static QString temperatureText(double temperature);
    // "故障：", the texts of the set bits 0..4, "！！！"; empty while the low byte is 0.
    static QString faultText(quint16 faultBits);

    // statusInfo shows the speeds once an extension was measured with speed and current.
    static bool speedMeasured(double extendSpeed, double extendCurrent);
    static QString speedText(double extendSpeed, double extendCurrent,
                             double retractSpeed, double retractCurrent);

    // statusPort: "<port>,<baud>,DI:<id>".
    static QString portText(const QString& portName, int baudRate, int deviceId);

    // statusLink, by the port's last open result and the unanswered requests.
    static QString linkText(int lastSerialError, int missedReplies);

    // statusError: the name of serial port error 0..13 (0: empty); nothing for any other
    // value, which leaves the label as it was.
    static std::optional<QString> errorText(int lastSerialError);

private:
    // printf's %g: general format, up to 6 significant digits.
    static QString general(double value);
};
