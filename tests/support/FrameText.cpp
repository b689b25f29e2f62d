/*
 * Turns hex text into bytes and spied signal arguments into strings that compare easily.
 */
#include "FrameText.h"

#include <QSignalSpy>

QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Arguments 1, 2, 3 and the bytes AA 55 give "1,2,3,AA55".
QString frameText(const QList<QVariant>& args)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(args.at(0).toInt())
        .arg(args.at(1).toInt())
        .arg(args.at(2).toInt())
        .arg(QString::fromLatin1(args.at(3).toByteArray().toHex().toUpper()));
}

QStringList framesText(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << frameText(args);
    return out;
}
