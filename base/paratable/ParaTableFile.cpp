#include "ParaTableFile.h"

#include <QIODevice>
#include <QTextStream>

#include "WriteWholeFile.h"

namespace {
const QChar kSeparator = QLatin1Char(',');
// Every ninth line, from line 1 on, is passed over.
constexpr int kLinePeriod = 9;
constexpr int kPassedOverRemainder = 1;
}

QString ParaTableFile::choiceField(int index)
{
    return QString::number(index);
}

int ParaTableFile::choiceIndex(const QString& field)
{
    bool ok = false;
    const int index = field.toInt(&ok);
    return ok ? index : 0;
}

QByteArray ParaTableFile::text(const QStringList& fields)
{
    return fields.join(kSeparator).toUtf8();
}

bool ParaTableFile::write(const QString& path, const QStringList& fields)
{
    // A failed write (a full disk) must not cost the user the file it was replacing.
    return writeWholeFile(path, text(fields), QIODevice::Text);
}

bool ParaTableFile::passedOver(int line)
{
    return line % kLinePeriod == kPassedOverRemainder;
}

void ParaTableFile::read(QIODevice& file, int rowCount, const std::function<void(const QStringList&)>& apply)
{
    QTextStream in(&file);
    in.setCodec("UTF-8");
    for (int line = 0; !in.atEnd(); ++line) {
        const QString text = in.readLine();
        if (passedOver(line))
            continue;
        const QStringList fields = text.split(kSeparator, Qt::KeepEmptyParts);
        if (fields.size() != rowCount)
            return; // a line of another table: what earlier lines gave stays
        apply(fields);
    }
}
