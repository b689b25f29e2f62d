#include "FirmwareImage.h"

#include <QIODevice>

#include <cstring>

FirmwareImage::SizeCheck FirmwareImage::checkSize(qint64 size)
{
    if (size <= 0)
        return SizeCheck::Empty;
    if (size > kMaxImageBytes)
        return SizeCheck::TooLarge;
    return SizeCheck::Ok;
}

FirmwareImage::SizeCheck FirmwareImage::read(QIODevice& device)
{
    bytes_.clear();
    // The size a file reported may have changed since; what is read decides.
    QByteArray bytes = device.read(kMaxImageBytes + 1);
    const SizeCheck check = checkSize(bytes.size());
    if (check == SizeCheck::Ok)
        bytes_ = bytes;
    return check;
}

bool FirmwareImage::fillBlock(int offset, char* out) const
{
    if (offset < 0 || offset >= size())
        return false;
    const int count = qMin(kBlockDataBytes, size() - offset);
    std::memcpy(out, bytes_.constData() + offset, static_cast<size_t>(count));
    std::memset(out + count, static_cast<unsigned char>(kPadding), static_cast<size_t>(kBlockDataBytes - count));
    out[kBlockDataBytes] = static_cast<char>(checkByte(out, kBlockDataBytes));
    return true;
}

quint8 FirmwareImage::checkByte(const char* data, int count)
{
    quint8 sum = 0;
    for (int i = 0; i < count; ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(data[i]));
    return sum;
}

QString FirmwareImage::hexView(const QByteArray& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    constexpr int kBytesPerLine = 16;
    constexpr int kLinesPerBlock = kBlockDataBytes / kBytesPerLine;
    const int n = bytes.size();
    QByteArray text;
    text.reserve(n * 3 + n / kBytesPerLine + n / kBlockDataBytes + 1);
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<quint8>(bytes.at(i));
        text.append(digits[b >> 4]);
        text.append(digits[b & 0x0F]);
        const bool last = i == n - 1;
        const int column = i % kBytesPerLine;
        if (column == 7) {
            text.append(last ? " " : "  ");
        } else if (column == kBytesPerLine - 1) {
            text.append('\n');
            if ((i / kBytesPerLine + 1) % kLinesPerBlock == 0)
                text.append('\n');
        } else if (!last) {
            text.append(' ');
        }
    }
    return QString::fromLatin1(text);
}
