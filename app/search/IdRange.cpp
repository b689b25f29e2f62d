#include "IdRange.h"

#include <QStringList>

std::optional<IdRange> IdRange::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-')); // keeps empty parts
    if (parts.size() < 2)
        return std::nullopt;
    const int a = parts.at(0).toInt(nullptr, 10);
    const int b = parts.at(1).toInt(nullptr, 10);
    const auto addressable = [](int id) { return id >= kFirstId && id <= kLastId; };
    if (!addressable(a) || !addressable(b) || a > b)
        return std::nullopt;
    return IdRange(a, b);
}

int IdRange::progressValue(int id) const
{
    if (last_ == first_)
        return 0;
    return (id - first_) * 100 / (last_ - first_);
}
