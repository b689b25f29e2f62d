#pragma once
// A translator for tests: records every (context, source) the code asks for and answers
// from a table of its own, so a suite can check which texts go through the translator,
// under which context, and that the answers show. Marking, it answers every lookup
// without an entry of its own with "[context|source]", so what a widget shows tells
// which context and source it was looked up under.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QTranslator>

#include <memory>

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

    // Answer of a marking translator to a lookup without an entry.
    static QString mark(const QString& context, const QString& source);
    // A marking translator, installed in the application at once; destroying it takes it
    // out again.
    static std::unique_ptr<RecordingTranslator> installMarking();

private:
    bool marking_ = false;
    QHash<QPair<QString, QString>, QString> answers_;
    mutable QList<QPair<QString, QString>> asked_;
};
