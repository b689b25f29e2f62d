#pragma once
// A translator for tests: records every (context, source) the code asks for and answers
// from a table of its own, so a suite can check which texts go through the translator,
// under which context, and that the answers show.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QTranslator>

class RecordingTranslator : public QTranslator
{
public:
    // Answers `source` under `context` with `translation`.
    void add(const QString& context, const QString& source, const QString& translation);

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }

    // Sources asked for under `context`, in order.
    QStringList sourcesAsked(const QString& context) const;

private:
    QHash<QPair<QString, QString>, QString> m_answers;
    mutable QList<QPair<QString, QString>> m_asked;
};
