/*
 * Registers the object with the application on construction and removes it on destruction, so the
 * application object must exist first; lookups ignore the disambiguation and plural number and
 * return the text built by mark().
 */
#include "ContextMarkingTranslator.h"

#include <QCoreApplication>

ContextMarkingTranslator::ContextMarkingTranslator()
{
    QCoreApplication::installTranslator(this);
}

ContextMarkingTranslator::~ContextMarkingTranslator()
{
    QCoreApplication::removeTranslator(this);
}

QString ContextMarkingTranslator::translate(const char* context, const char* sourceText,
                                            const char*, int) const
{
    return mark(context, QString::fromUtf8(sourceText));
}

QString ContextMarkingTranslator::mark(const char* context, const QString& source)
{
    return QLatin1Char('[') + QLatin1String(context) + QLatin1Char('|') + source + QLatin1Char(']');
}
