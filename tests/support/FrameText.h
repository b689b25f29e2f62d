#pragma once
// Text forms of frames for test comparisons: hex literals and delivered-frame lists.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSignalSpy;

// "AA 55 03" -> the bytes AA 55 03 (spaces ignored).
QByteArray hexBytes(const char* text);

// One receivedFrame emission (device, command, register, data, ...) as
// "device,command,register,DATAHEX".
QString frameText(const QList<QVariant>& args);

// Every emission a spy on receivedFrame recorded, in order.
QStringList framesText(const QSignalSpy& spy);
