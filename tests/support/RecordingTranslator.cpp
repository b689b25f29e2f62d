#include "RecordingTranslator.h"

#include <QCoreApplication>
#include <QStringList>

void RecordingTranslator::add(const QString& context, const QString& source, const QString& translation)
{
    answers_.insert(qMakePair(context, source), translation);
}

QString RecordingTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    const QPair<QString, QString> key(QString::fromUtf8(context), QString::fromUtf8(sourceText));
    asked_.append(key);
    const auto answer = answers_.constFind(key);
    if (answer != answers_.constEnd())
        return *answer;
    return marking_ ? mark(key.first, key.second) : QString();
}

QString RecordingTranslator::mark(const QString& context, const QString& source)
{
    return QLatin1Char('[') + context + QLatin1Char('|') + source + QLatin1Char(']');
}

std::unique_ptr<RecordingTranslator> RecordingTranslator::installMarking()
{
    auto translator = std::make_unique<RecordingTranslator>();
    translator->marking_ = true;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

QStringList RecordingTranslator::sourcesAsked(const QString& context) const
{
    QStringList out;
    for (const auto& asked : asked_)
        if (asked.first == context)
            out << asked.second;
    return out;
}
