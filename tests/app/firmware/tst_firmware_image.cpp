// The firmware image: its blocks (padding, check byte), the size limit, and the hex view.

#include <QBuffer>
#include <QtTest>

#include "FirmwareImage.h"

namespace {
// Starts 07, 26, 45 in hex. As 31 is odd, 256 successive bytes hold each value once, and the
// sequence repeats after them. The array starts uninitialised, which is fine because the loop
// writes every byte.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return bytes;
}

// Byte i holds i modulo 256, so an expected view can be read off the offset; byte 1024 is 00
// again.
QByteArray counting(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

// One full view line of the 16 counting bytes from `first`, without the line feed.
QString fullLine(int first)
{
    // The expected line is built from two halves of eight, joined by two spaces: 16 pairs of
    // digits, 14 single spaces and the double one make 48 characters.
    QStringList left;
    QStringList right;
    for (int i = 0; i < 8; ++i) {
        left << QStringLiteral("%1").arg((first + i) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        right << QStringLiteral("%1").arg((first + 8 + i) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    }
    return left.join(' ') + QStringLiteral("  ") + right.join(' ');
}

QString fullLines(int lines)
{
    QString text;
    for (int l = 0; l < lines; ++l) {
        text += fullLine(l * 16) + '\n';
        // 64 lines of 16 bytes are 1024 bytes, and after each such group an empty line follows.
        // fullLines(64) therefore ends in two line feeds.
        if ((l + 1) % 64 == 0)
            text += '\n';
    }
    return text;
}
}

// The enum travels through QTest data columns, which store values as QVariant, so its type must be
// declared to the meta-type system before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(FirmwareImage::SizeCheck)

class TestFirmwareImage : public QObject
{
    Q_OBJECT
private slots:
    void blocks_data();
    void blocks();
    void offsetsOutsideTheImage();
    void checkByte_data();
    void checkByte();
    void hexView_data();
    void hexView();
    void sizeLimit_data();
    void sizeLimit();
    void readFromDevice_data();
    void readFromDevice();
};

void TestFirmwareImage::blocks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blockCount");
    QTest::addColumn<int>("lastImageBytes");
    // 2,500 = 2 x 1024 + 452: three blocks, the last with 452 image bytes and 572 of padding. An
    // exact multiple such as 2,048 gets no additional block of padding.
    QTest::newRow("2,500 bytes") << 2500 << 3 << 452;
    QTest::newRow("exactly 2,048 bytes") << 2048 << 2 << 1024;
    QTest::newRow("one byte") << 1 << 1 << 1;
    QTest::newRow("1,024 bytes") << 1024 << 1 << 1024;
    QTest::newRow("1,025 bytes") << 1025 << 2 << 1;
    QTest::newRow("256 KiB") << 256 * 1024 << 256 << 1024;
}

void TestFirmwareImage::blocks()
{
    QFETCH(int, size);
    QFETCH(int, blockCount);
    QFETCH(int, lastImageBytes);
    const QByteArray bytes = pattern(size);
    const FirmwareImage image(bytes);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.blockCount(), blockCount);

    for (int k = 0; k < blockCount; ++k) {
        // The buffer holds 1024 data bytes and, at index 1024, the check byte. fillBlock() takes a
        // byte offset into the image, not a block number.
        char block[FirmwareImage::kBlockBytes];
        QVERIFY(image.fillBlock(k * 1024, block));
        const int imageBytes = k == blockCount - 1 ? lastImageBytes : 1024;
        const QByteArray data(block, 1024);
        QCOMPARE(data.left(imageBytes), bytes.mid(k * 1024, imageBytes));
        // For a full block both sides are empty, so the comparison also holds where there is no
        // padding.
        QCOMPARE(data.mid(imageBytes), QByteArray(1024 - imageBytes, char(0xFF)));
        int sum = 0;
        for (const char c : data)
            sum += static_cast<quint8>(c);
        // The check byte is the sum of all 1024 data bytes modulo 256, padding included.
        QCOMPARE(static_cast<quint8>(block[1024]), static_cast<quint8>(sum % 256));
    }
}

void TestFirmwareImage::offsetsOutsideTheImage()
{
    const FirmwareImage image(pattern(2048));
    char block[FirmwareImage::kBlockBytes];
    // A mark in every byte shows afterwards that a refused call left the caller's buffer
    // untouched.
    std::fill(std::begin(block), std::end(block), char(0x5A));
    // 2048 is the first offset behind a 2,048-byte image. An empty image has no block at all, so
    // even offset 0 is refused below.
    QVERIFY(!image.fillBlock(2048, block));
    QVERIFY(!image.fillBlock(-1, block));
    QVERIFY(!image.fillBlock(1 << 30, block));
    QVERIFY(!FirmwareImage().fillBlock(0, block));
    QCOMPARE(QByteArray(block, sizeof block), QByteArray(sizeof block, char(0x5A)));
}

void TestFirmwareImage::checkByte_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("checkByte");
    // 1024 x 255 = 261120 = 1020 x 256, so nothing remains. The same happens with any single value
    // repeated 1024 times, as 1024 is itself a multiple of 256.
    QTest::newRow("1024 x FF") << QByteArray(1024, char(0xFF)) << 0x00;
    QTest::newRow("1024 x 01") << QByteArray(1024, char(0x01)) << 0x00;
    QTest::newRow("01 then 1023 x 00") << QByteArray(1, char(0x01)) + QByteArray(1023, char(0)) << 0x01;
    QTest::newRow("00 then 1023 bytes of padding") << QByteArray(1, char(0)) << 0x01;
    // 127 + 1 + 1022 x 255 = 260738, and 1018 x 256 = 260608, which leaves 130, or 82 in hex.
    QTest::newRow("7F 01, padding") << QByteArray::fromHex("7F01") << 0x82;
    QTest::newRow("1024 x 80") << QByteArray(1024, char(0x80)) << 0x00;
}

void TestFirmwareImage::checkByte()
{
    QFETCH(QByteArray, image);
    QFETCH(int, checkByte);
    char block[FirmwareImage::kBlockBytes];
    QVERIFY(FirmwareImage(image).fillBlock(0, block));
    // The step through quint8 keeps a byte such as 82 at 130; where char is signed, a direct cast
    // to int would give -126.
    QCOMPARE(static_cast<int>(static_cast<quint8>(block[1024])), checkByte);
}

void TestFirmwareImage::hexView_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("view");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("1 byte") << counting(1) << QStringLiteral("00");
    // The eighth byte brings one space of its own, and the ninth is set off by another: hence the
    // trailing space here and the double one in the next row.
    QTest::newRow("8 bytes end in one space") << counting(8) << QStringLiteral("00 01 02 03 04 05 06 07 ");
    QTest::newRow("9 bytes") << counting(9) << QStringLiteral("00 01 02 03 04 05 06 07  08");
    QTest::newRow("16 bytes end in a line feed") << counting(16) << fullLine(0) + '\n';
    QTest::newRow("20 bytes") << counting(20) << fullLine(0) + QStringLiteral("\n10 11 12 13");
    QTest::newRow("1024 bytes end in two line feeds") << counting(1024) << fullLines(64);
    // The counting starts over at byte 1024, so the line after the empty one reads like the first.
    QTest::newRow("1040 bytes") << counting(1040) << fullLines(64) + fullLine(0) + '\n';
    QTest::newRow("2048 bytes") << counting(2048) << fullLines(128);
    QTest::newRow("upper case") << QByteArray::fromHex("abcdef") << QStringLiteral("AB CD EF");
}

void TestFirmwareImage::hexView()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, view);
    QCOMPARE(FirmwareImage::hexView(bytes), view);
}

void TestFirmwareImage::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<FirmwareImage::SizeCheck>("check");
    QTest::newRow("empty") << qint64(0) << FirmwareImage::SizeCheck::Empty;
    // A negative size, as for a length that is not known, is treated like an empty file.
    QTest::newRow("unknown") << qint64(-1) << FirmwareImage::SizeCheck::Empty;
    QTest::newRow("one byte") << qint64(1) << FirmwareImage::SizeCheck::Ok;
    QTest::newRow("2 MiB") << qint64(2 * 1024 * 1024) << FirmwareImage::SizeCheck::Ok;
    // The limit itself, 2097152 bytes, is still accepted; one byte more is not.
    QTest::newRow("2 MiB + 1") << qint64(2 * 1024 * 1024 + 1) << FirmwareImage::SizeCheck::TooLarge;
    QTest::newRow("6.5 MiB") << qint64(6656 * 1024) << FirmwareImage::SizeCheck::TooLarge;
    // The shift is done in 64 bits. Cut to 32 bits this size would be 0 and pass for an empty
    // file.
    QTest::newRow("4 GiB") << (qint64(1) << 32) << FirmwareImage::SizeCheck::TooLarge;
}

void TestFirmwareImage::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(FirmwareImage::SizeCheck, check);
    QCOMPARE(FirmwareImage::checkSize(size), check);
}

void TestFirmwareImage::readFromDevice_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<FirmwareImage::SizeCheck>("check");
    QTest::newRow("empty") << 0 << FirmwareImage::SizeCheck::Empty;
    QTest::newRow("2,500 bytes") << 2500 << FirmwareImage::SizeCheck::Ok;
    QTest::newRow("2 MiB") << 2 * 1024 * 1024 << FirmwareImage::SizeCheck::Ok;
    QTest::newRow("2 MiB + 100") << 2 * 1024 * 1024 + 100 << FirmwareImage::SizeCheck::TooLarge;
}

void TestFirmwareImage::readFromDevice()
{
    QFETCH(int, size);
    QFETCH(FirmwareImage::SizeCheck, check);
    QByteArray bytes = pattern(size);
    // The buffer reads from bytes itself, so the array has to outlive the device and stay
    // unchanged while it is open.
    QBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    // The image starts with ten bytes of content, so the empty result expected after a refused
    // read shows that the old content was dropped.
    FirmwareImage image(pattern(10));
    QCOMPARE(image.read(device), check);
    if (check == FirmwareImage::SizeCheck::Ok) {
        QCOMPARE(image.bytes(), bytes);
    } else {
        QVERIFY(image.isEmpty());
        // A file beyond the limit is not read further than needed to know it.
        QVERIFY(device.pos() <= FirmwareImage::kMaxImageBytes + 1);
    }
}

QTEST_APPLESS_MAIN(TestFirmwareImage)
#include "tst_firmware_image.moc"
