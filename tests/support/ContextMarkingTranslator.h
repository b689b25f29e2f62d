#pragma once
// A translator that answers every lookup with "[context|source]", so a test sees which
// texts go through the translator and under which context and source text. Installed in
// the application for as long as it lives.

#include <QTranslator>

class ContextMarkingTranslator : public QTranslator
{
public:
    ContextMarkingTranslator();
    ~ContextMarkingTranslator() override;

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

    static QString mark(const char* context, const QString& source);
    static QString mark(const char* context, const char* utf8Source)
    {
        return mark(context, QString::fromUtf8(utf8Source));
    }
};
