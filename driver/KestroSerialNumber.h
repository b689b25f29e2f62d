#pragma once
// Serial-number text of an RV drive from its three serial-number words, and the stroke
// that the size code stands for.

#include <QString>

namespace KestroSerialNumber {

// Size code of the type word.
inline int sizeCode(quint16 typeWord) { return (typeWord >> 8) & 15; }

// Model and size code, variant and production date, and running number.
inline QString text(quint16 typeWord, quint16 dateWord, quint16 number)
{
    static const char* const models[] = {"RV", "RVS", "RVSF", "RVF"};
    static const char* const sizes[] = {"10", "16", "30", "50"};
    static const char* const variants[] = {"02", "03", "06", "07", "08", "09", "10"};
    const int model = typeWord >> 12;
    const int size = sizeCode(typeWord);
    const int variant = typeWord & 15;

    QString out;
    out += QLatin1String(model < 4 ? models[model] : "***");
    out += QLatin1String(size < 4 ? sizes[size] : "**");
    out += QLatin1String(variant < 7 ? variants[variant] : "**");
    out += QStringLiteral("-%1.%2.%3")
               .arg(((dateWord >> 9) & 15) + 2018)
               .arg((dateWord >> 5) & 15)
               .arg(dateWord & 31);
    out += QStringLiteral("-%1").arg(number);
    return out;
}

// Stroke in mm of a size code; an unknown code counts as the smallest size.
inline double strokeMm(int code)
{
    switch (code) {
    case 1: return 16.0;
    case 2: return 30.0;
    case 3: return 50.0;
    default: return 10.0;
    }
}

} // namespace KestroSerialNumber
