#pragma once
// A firmware image as the boot loader receives it: the bytes of the chosen file, read
// once, cut into 1024-byte blocks padded with 0xFF and followed by their check byte,
// and the hex view shown to the user.

#include <QByteArray>
#include <QString>

class QIODevice;

class FirmwareImage
{
public:
    static constexpr int kBlockDataBytes = 1024;
    static constexpr int kBlockBytes = kBlockDataBytes + 1; // data and check byte
    static constexpr char kPadding = char(0xFF);
    // More than any drive's flash holds (2 MiB is the most a drive's controller carries,
    // boot loader included; an image takes over three minutes at 115200 baud);
    // larger files are refused before they are read.
    static constexpr qint64 kMaxImageBytes = 2 * 1024 * 1024;

    enum class SizeCheck { Ok, Empty, TooLarge };

    FirmwareImage() = default;
    explicit FirmwareImage(const QByteArray& bytes) : bytes_(bytes) {}

    static SizeCheck checkSize(qint64 size);

    // Reads the whole image from an open device (at most one byte beyond the limit).
    // Anything but Ok leaves the image empty.
    SizeCheck read(QIODevice& device);

    void clear() { bytes_.clear(); }
    bool isEmpty() const { return bytes_.isEmpty(); }
    int size() const { return bytes_.size(); }
    const QByteArray& bytes() const { return bytes_; }
    int blockCount() const { return (size() + kBlockDataBytes - 1) / kBlockDataBytes; }

    // Fills `out` (kBlockBytes) with the block at `offset`: the image bytes from there,
    // 0xFF padding when fewer than 1024 are left, then the check byte. False, leaving
    // `out` untouched, when the offset is not inside the image.
    bool fillBlock(int offset, char* out) const;

    // Sum of the bytes modulo 256.
    static quint8 checkByte(const char* data, int count);

    // Upper-case hex, 16 bytes a line, two spaces after the 8th, an empty line after
    // every 1024 bytes, nothing after the last byte unless a line or block ends there.
    static QString hexView(const QByteArray& bytes);

private:
    QByteArray bytes_;
};
