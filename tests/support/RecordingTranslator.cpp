/*
 * Logs each lookup before answering it, so unanswered texts are recorded too. The table comes
 * first, then the mark if marking is on.
 */
#include "RecordingTranslator.h"

#include <QCoreApplication>
#include <QStringList>

void RecordingTranslator::add(const QString& context, const QString& source, const QString& translation)
{
    m_answers.insert(qMakePair(context, source), translation);
}

QString RecordingTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    const QPair<QString, QString> key(QString::fromUtf8(context), QString::fromUtf8(sourceText));
    m_asked.append(key);
    const auto answer = m_answers.constFind(key);
    if (answer != m_answers.constEnd())
        return *answer;
    // A null string tells Qt that this translator has no answer, so it goes on to others or to the
    // source text.
    return m_marking ? mark(key.first, key.second) : QString();
}

QString RecordingTranslator::mark(const QString& context, const QString& source)
{
    return QLatin1Char('[') + context + QLatin1Char('|') + source + QLatin1Char(']');
}

std::unique_ptr<RecordingTranslator> RecordingTranslator::installMarking()
{
    auto translator = std::make_unique<RecordingTranslator>();
    translator->m_marking = true;
    // The application keeps only the pointer, so the caller must hold the returned object while
    // marks are wanted.
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

QStringList RecordingTranslator::sourcesAsked(const QString& context) const
{
    QStringList out;
    // Repeated lookups stay in the result as duplicates.
    for (const auto& asked : m_asked)
        if (asked.first == context)
            out << asked.second;
    return out;
}
