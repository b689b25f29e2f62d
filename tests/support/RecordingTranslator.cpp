#include "RecordingTranslator.h"

#include <QStringList>

void RecordingTranslator::add(const QString& context, const QString& source, const QString& translation)
{
    m_answers.insert(qMakePair(context, source), translation);
}

QString RecordingTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    const QPair<QString, QString> key(QString::fromUtf8(context), QString::fromUtf8(sourceText));
    m_asked.append(key);
    return m_answers.value(key);
}

QStringList RecordingTranslator::sourcesAsked(const QString& context) const
{
    QStringList out;
    for (const auto& asked : m_asked)
        if (asked.first == context)
            out << asked.second;
    return out;
}
