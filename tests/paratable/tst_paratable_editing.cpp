// Reading and writing through the parameter table against the fake drive, in the same
// thread and across threads: shown values, bytes sent, result boxes, refused input and
// the command buttons.

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

#include "FakeParaDrive.h"
#include "ModalDialogAnswerer.h"
#include "ParaTableRows.h"

namespace {

// Rows of every kind, at registers of their own.
enum Row { RInt8, RInt16, RInt32, RPercent, RSn, RDate, RChoice, RChoiceWide, RUnknown,
           // The enumerators double as row numbers and as indexes into the rows array in
           // everyKind, so both must keep the same order. RowCount stands last and therefore
           // equals the number of rows, 10; a new kind goes in before it.
           RReadOnly, RowCount };

// Builds the table most write tests share: one row per value type, two choice rows, an unknown
// type and a read-only row. The caller owns the window through the returned pointer, so it has to
// outlive each use of the raw table pointer taken from it.
std::unique_ptr<TableWindow> everyKind()
{
    std::unique_ptr<TableWindow> w(new TableWindow(RowCount, true, true));
    // Registers are spaced by value width so that no row overlaps the next: the int32 at 14 takes
    // bytes 14 to 17, which is why the percent row starts at 18. The tests poke drive.image at
    // these same numbers, so moving a row means changing those tests too. Choice texts are
    // separated by an ampersand, and an entry's position is the value stored in the register.
    STRUCT_PARAMETER_TABLE rows[RowCount] = {
        makeRow("八位", "int8", VALUE_TYPE_INT8, 10, true),
        makeRow("十六位", "int16", VALUE_TYPE_INT16, 12, true),
        makeRow("三十二位", "int32", VALUE_TYPE_INT32, 14, true),
        makeRow("百分比", "percent", VALUE_TYPE_PERCENT, 18, true),
        makeRow("序列号", "SN", VALUE_TYPE_SN, 6, true),
        makeRow("日期", "date", VALUE_TYPE_DATE, 20, true),
        makeRow("模式", "mode", VALUE_TYPE_INT8, 30, true, true, "甲&乙&丙", "a&b&c"),
        makeRow("宽模式", "wide", VALUE_TYPE_INT32, 32, true, true, "甲&乙", "a&b"),
        makeRow("未知", "unknown", 9, 40, true),
        makeRow("只读", "ro", VALUE_TYPE_INT16, 42, false),
    };
    for (int r = 0; r < RowCount; ++r)
        w->table->set_para_config(r, &rows[r]);
    w->table->show(LANGUAGE_CHINESE);
    return w;
}

// Reads the value column, column 1. Choice rows show their value in p_comboBox instead, so tests
// check those through currentIndex. The item is dereferenced without a check, so the row has to be
// one whose item exists.
QString cell(CParaTable_Kst* t, int row)
{
    return t->p_tableWidget->item(row, 1)->text();
}

// Sets the item's text directly, as if the user had finished typing. This goes past the edit
// triggers, so it works whatever the table's editing state is.
void setCell(CParaTable_Kst* t, int row, const QString& text)
{
    t->p_tableWidget->item(row, 1)->setText(text);
}

// Returns the first recorded call of that name, so a test that writes repeatedly must call
// clearCalls before each click or it gets the oldest one. With no match the result is a default
// Call, whose bytes then differ from the expected ones and fail the comparison.
FakeParaDrive::Call callNamed(const FakeParaDrive& d, const QString& slot)
{
    for (const FakeParaDrive::Call& c : d.calls())
        if (c.slot == slot)
            return c;
    return {};
}

// The three result texts of a write. kFail covers refused input, a missing reply, an unexpected
// result code and a read-back that differs; kNoDevice is expected only when the write or the
// read-back reports REG_RESULT_NO_LINK.
const QString kOk = QStringLiteral("参数修改成功");
const QString kFail = QStringLiteral("参数修改失败");
const QString kNoDevice = QStringLiteral("设备未连接，无法操作");
}

// Qt Test runs each private slot as a test and repeats it for each row its _data partner supplies.
// The tests build their own drive and window as locals, so nothing carries over from one test or
// data row to the next.
class TestParaTableEditing : public QObject
{
    Q_OBJECT
private slots:
    void readEveryType_data();
    void readEveryType();
    void shownValues_data();
    void shownValues();
    void failedRead_data();
    void failedRead();
    void readOfEmptyTable();
    void returnedDataStaysInsideTable();
    void write_data();
    void write();
    void writeAcrossThreads();
    void refusedInput_data();
    void refusedInput();
    void emptyIdNeverWritten();
    void writeResults_data();
    void writeResults();
    void percentWritesBackWhatWasShown();
    void bufferClearedBeforeWrite();
    void editingOffDuringWrite();
    void writeWithoutKnownSender();
    void commandButtons_data();
    void commandButtons();
    void commandsReachWorker();
};

// Supplies the two threading modes. failedRead_data calls this too, so a row added here also runs
// in failedRead.
void TestParaTableEditing::readEveryType_data()
{
    QTest::addColumn<bool>("worker");
    QTest::newRow("same thread") << false;
    QTest::newRow("worker thread") << true;
}

// Follows one full read from the button click to the cells: the image is filled with known bytes,
// the table clears its old values, asks the drive for its registers and decodes what comes back.
// Values are stored low byte first.
void TestParaTableEditing::readEveryType()
{
    QFETCH(bool, worker);
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    auto w = everyKind();
    CParaTable_Kst* t = w->table;
    if (worker)
        drive.startWorker();
    QVERIFY(drive.connectTable(t));

    drive.image[10] = 200;                                    // int8
    drive.image[12] = 0xFE; drive.image[13] = 0xFF;           // int16 -2
    drive.image[14] = 0x00; drive.image[15] = 0x00;
    drive.image[16] = 0x00; drive.image[17] = 0x80;           // int32 min
    drive.image[18] = 0x00; drive.image[19] = 0x20;           // percent 8192
    drive.image[20] = 0x0F; drive.image[21] = 0x35;           // date
    drive.image[30] = 2;                                      // choice
    drive.image[32] = 5;                                      // choice with no such index
    drive.image[42] = 0x39; drive.image[43] = 0x30;           // 12345
    drive.snText = QStringLiteral("RV520-0001");
    // Gives the unknown-type row some text so that the check near the end can tell a cleared cell
    // from one that was empty all along.
    setCell(t, RUnknown, QStringLiteral("keep"));

    t->pushButton_read->click();
    // With the worker running, the reply comes from another thread, so the click may return before
    // the result is shown. Checking the texts without this wait would race with the drive.
    QVERIFY(answerer.waitForCount(1));
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("参数读取成功")});
    const ModalDialogAnswerer::Record box = answerer.last();
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.parent == nullptr);

    // A read has two stages: readAllPara first, then readParaRequest with one address byte per row
    // in row order. The hex string is the registers from everyKind: 0A is 10 for int8, 0C is 12
    // for int16, and so on to 2A, which is 42 for the read-only row.
    QCOMPARE(drive.callNames(), (QStringList{"readAllPara", "readParaRequest"}));
    const FakeParaDrive::Call request = drive.calls().at(1);
    QCOMPARE(request.length, int(RowCount));
    QCOMPARE(request.bytes, QByteArray::fromHex("0A0C0E1206141E20282A"));
    if (worker)
        QCOMPARE(request.thread, drive.thread());

    // Integers are decoded as signed: the byte 200 is C8, which gives 200 - 256 = -56.
    QCOMPARE(cell(t, RInt8), QStringLiteral("-56"));
    QCOMPARE(cell(t, RInt16), QStringLiteral("-2"));
    QCOMPARE(cell(t, RInt32), QStringLiteral("-2147483648"));
    // A percent is the signed 16-bit raw value times 100 / 16384, so 8192 gives 50.
    QCOMPARE(cell(t, RPercent), QStringLiteral("50"));
    QCOMPARE(cell(t, RSn), QStringLiteral("RV520-0001"));
    // The low byte of a date is the day, 0F = 15. The high byte holds the year since 2018 in its
    // upper half and the month in its lower half: 35 gives 2018 + 3 = 2021 and month 5.
    QCOMPARE(cell(t, RDate), QStringLiteral("2021-5-15"));
    QCOMPARE(t->p_comboBox[RChoice]->currentIndex(), 2);
    // The wide choice row has only the entries 0 and 1, so the value 5 must leave the box with no
    // selection rather than pick a wrong entry.
    QCOMPARE(t->p_comboBox[RChoiceWide]->currentIndex(), -1);
    QCOMPARE(cell(t, RUnknown), QString()); // cleared before the read, then left alone
    QCOMPARE(cell(t, RReadOnly), QStringLiteral("12345"));
    if (worker)
        drive.stopWorker();
}

// Covers the edges of each decoding. Percent text carries six significant digits, so raw 1 appears
// as 0.00610352 and raw 32767 as 199.994. Dates are not checked against a calendar: 0000 gives
// month 0 and day 0, and FFFF gives 2018 + 15 = 2033, month 15, day 255.
void TestParaTableEditing::shownValues_data()
{
    QTest::addColumn<int>("valueType");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("int8 127") << int(VALUE_TYPE_INT8) << QByteArray::fromHex("7F") << "127";
    QTest::newRow("int8 128") << int(VALUE_TYPE_INT8) << QByteArray::fromHex("80") << "-128";
    QTest::newRow("int16 32767") << int(VALUE_TYPE_INT16) << QByteArray::fromHex("FF7F") << "32767";
    QTest::newRow("int32 -1") << int(VALUE_TYPE_INT32) << QByteArray::fromHex("FFFFFFFF") << "-1";
    QTest::newRow("int32 0x12345678") << int(VALUE_TYPE_INT32) << QByteArray::fromHex("78563412") << "305419896";
    QTest::newRow("percent 100") << int(VALUE_TYPE_PERCENT) << QByteArray::fromHex("0040") << "100";
    QTest::newRow("percent raw 1") << int(VALUE_TYPE_PERCENT) << QByteArray::fromHex("0100") << "0.00610352";
    QTest::newRow("percent min") << int(VALUE_TYPE_PERCENT) << QByteArray::fromHex("0080") << "-200";
    QTest::newRow("percent max") << int(VALUE_TYPE_PERCENT) << QByteArray::fromHex("FF7F") << "199.994";
    QTest::newRow("date 2018-0-0") << int(VALUE_TYPE_DATE) << QByteArray::fromHex("0000") << "2018-0-0";
    QTest::newRow("date max") << int(VALUE_TYPE_DATE) << QByteArray::fromHex("FFFF") << "2033-15-255";
}

// Skips the drive and hands the bytes straight to returnParaData_Slot, so only decoding and
// display are tested.
void TestParaTableEditing::shownValues()
{
    QFETCH(int, valueType);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    ModalDialogAnswerer answerer;
    TableWindow w(1);
    STRUCT_PARAMETER_TABLE rec = makeRow("v", "v", valueType, 0, true);
    w.table->set_para_config(0, &rec);
    w.table->show(LANGUAGE_CHINESE);
    // The padding leaves readable memory behind short values, whatever width the type reads. It
    // must come before data() is taken, since appending can move the buffer and leave the pointer
    // dangling.
    bytes.append(QByteArray(8, '\0'));
    quint8* pointers[1] = {reinterpret_cast<quint8*>(bytes.data())};
    w.table->returnParaData_Slot(1, pointers);
    QCOMPARE(cell(w.table, 0), shown);
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("参数读取成功")});
}

void TestParaTableEditing::failedRead_data()
{
    readEveryType_data();
}

// When readAllPara fails, the read has to stop there: no readParaRequest follows, and the cell
// keeps its 3 because clearing happens only once the first stage has succeeded.
void TestParaTableEditing::failedRead()
{
    QFETCH(bool, worker);
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    if (worker)
        drive.startWorker();
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QVERIFY(drive.connectTable(w->table));
    drive.readAllResult = false;
    setCell(w->table, 0, QStringLiteral("3"));

    w->table->on_pushButton_read_clicked_SLot();
    QVERIFY(answerer.waitForCount(1));
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("参数读取失败")});
    QCOMPARE(answerer.last().title, QStringLiteral("提示"));
    QCOMPARE(answerer.last().icon, QMessageBox::Information);
    QVERIFY(answerer.last().parent == nullptr);
    QCOMPARE(drive.callNames(), QStringList{"readAllPara"});
    QCOMPARE(cell(w->table, 0), QStringLiteral("3"));
    if (worker)
        drive.stopWorker();
}

// With zero rows there is nothing to fetch or fill, yet the read must still run to its end and
// report success.
void TestParaTableEditing::readOfEmptyTable()
{
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    TableWindow w(0);
    w.table->show(LANGUAGE_CHINESE);
    QVERIFY(drive.connectTable(w.table));
    w.table->on_pushButton_read_clicked_SLot();
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("参数读取成功")});
}

// Feeds the table row counts and pointers that don't match its 18 rows. Each case must leave the
// cells intact or empty and must not reach past the last row.
void TestParaTableEditing::returnedDataStaysInsideTable()
{
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QVERIFY(drive.connectTable(w->table));
    drive.image[2] = 9;

    // A sender that claims more rows than the table has.
    drive.reportedRows = 100;
    w->table->on_pushButton_read_clicked_SLot();
    QCOMPARE(cell(w->table, 0), QStringLiteral("9"));

    // Null pointers are skipped.
    drive.reportedRows = -1;
    drive.nullPointers = true;
    // The read clears the cells before the data arrives, so with null pointers the 9 from the
    // previous read is gone and the cell ends up empty.
    w->table->on_pushButton_read_clicked_SLot();
    QCOMPARE(cell(w->table, 0), QString());
    w->table->returnParaData_Slot(18, nullptr);
    w->table->clear_ParaData_Slot(30000);
    w->table->clear_ParaData_Slot(-5);
    const QString read = QStringLiteral("参数读取成功");
    // Two reads and the direct returnParaData_Slot call with a null array give three success
    // boxes. The two clear_ParaData_Slot calls, with counts beyond either end, must add none.
    QCOMPARE(answerer.texts(), (QStringList{read, read, read}));
}

// Each row gives the input, the register and the exact bytes expected, low byte first. A choice of
// -1 means the value is typed into the cell; otherwise it is the index to select in the combo box.
void TestParaTableEditing::write_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    // The 8-bit and 16-bit types accept the signed and the unsigned range together, -128 to 255
    // and -32768 to 65535. 200 is sent as C8, which a later read would show as -56. The 32-bit
    // type takes the signed range only.
    QTest::newRow("int8 200") << int(RInt8) << "200" << -1 << 10 << QByteArray::fromHex("C8");
    QTest::newRow("int8 -128") << int(RInt8) << "-128" << -1 << 10 << QByteArray::fromHex("80");
    QTest::newRow("int8 255 with blanks") << int(RInt8) << " 255 " << -1 << 10 << QByteArray::fromHex("FF");
    QTest::newRow("int16 -2") << int(RInt16) << "-2" << -1 << 12 << QByteArray::fromHex("FEFF");
    QTest::newRow("int16 65535") << int(RInt16) << "65535" << -1 << 12 << QByteArray::fromHex("FFFF");
    QTest::newRow("int16 -32768") << int(RInt16) << "-32768" << -1 << 12 << QByteArray::fromHex("0080");
    QTest::newRow("int32 -2") << int(RInt32) << "-2" << -1 << 14 << QByteArray::fromHex("FEFFFFFF");
    QTest::newRow("int32 max") << int(RInt32) << "2147483647" << -1 << 14 << QByteArray::fromHex("FFFFFF7F");
    QTest::newRow("int32 min") << int(RInt32) << "-2147483648" << -1 << 14 << QByteArray::fromHex("00000080");
    QTest::newRow("percent 50") << int(RPercent) << "50" << -1 << 18 << QByteArray::fromHex("0020");
    QTest::newRow("percent 100") << int(RPercent) << "100" << -1 << 18 << QByteArray::fromHex("0040");
    // 200 percent would be raw 32768, one more than a signed 16-bit value holds, so it is limited
    // to 32767, sent as FF7F. Anything beyond is limited in the same way at either end, while -200
    // fits exactly as -32768.
    QTest::newRow("percent 200") << int(RPercent) << "200" << -1 << 18 << QByteArray::fromHex("FF7F");
    QTest::newRow("percent 250") << int(RPercent) << "250" << -1 << 18 << QByteArray::fromHex("FF7F");
    QTest::newRow("percent -200") << int(RPercent) << "-200" << -1 << 18 << QByteArray::fromHex("0080");
    QTest::newRow("percent -250") << int(RPercent) << "-250" << -1 << 18 << QByteArray::fromHex("0080");
    QTest::newRow("percent shown 1") << int(RPercent) << "0.00610352" << -1 << 18 << QByteArray::fromHex("0100");
    // -0.01 * 16384 / 100 is -1.64, which rounds to -2 and is sent as FEFF. Cutting off the
    // fraction would give -1, or FFFF.
    QTest::newRow("percent -0.01 rounds") << int(RPercent) << "-0.01" << -1 << 18 << QByteArray::fromHex("FEFF");
    QTest::newRow("choice index 1 byte") << int(RChoice) << "" << 2 << 30 << QByteArray::fromHex("02");
    // The width comes from the value type, not from the number of choices: index 1 on an int32 row
    // is sent as four bytes.
    QTest::newRow("choice on 32 bits") << int(RChoiceWide) << "" << 1 << 32 << QByteArray::fromHex("01000000");
}

void TestParaTableEditing::write()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, choice);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    auto w = everyKind();
    CParaTable_Kst* t = w->table;
    QVERIFY(drive.connectTable(t));
    if (choice >= 0)
        t->p_comboBox[row]->setCurrentIndex(choice);
    else
        setCell(t, row, text);

    t->p_setButton[row]->click();

    QCOMPARE(answerer.texts(), QStringList{kOk});
    QCOMPARE(answerer.last().title, QStringLiteral("提示"));
    QCOMPARE(answerer.last().icon, QMessageBox::Information);
    QVERIFY(answerer.last().parent == nullptr);
    // A successful write is three steps: send the bytes, ask for the same register again, then
    // fetch the value to compare. All three must use the same address and length, or the
    // comparison would look at something other than what was written.
    QCOMPARE(drive.callNames(), (QStringList{"writeRegister", "ReadRegister", "GetRegisterValue"}));
    const QVector<FakeParaDrive::Call> calls = drive.calls();
    QCOMPARE(calls[0].address, address);
    QCOMPARE(calls[0].length, bytes.size());
    QCOMPARE(calls[0].bytes, bytes);
    QCOMPARE(calls[1].address, address);
    QCOMPARE(calls[1].length, bytes.size());
    QCOMPARE(calls[2].address, address);
    QCOMPARE(calls[2].length, bytes.size());
    QCOMPARE(t->p_tableWidget->editTriggers(), QAbstractItemView::AllEditTriggers);
}

// Nothing waits after the click here, unlike in the read test: the result box and all three calls
// must be complete when click() returns. The table thus has to wait for the worker's answer to
// each step, even though the calls run on the other thread.
void TestParaTableEditing::writeAcrossThreads()
{
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    drive.startWorker();
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QVERIFY(drive.connectTable(w->table));
    setCell(w->table, 0, QStringLiteral("7"));
    w->table->p_setButton[0]->click();
    QCOMPARE(answerer.texts(), QStringList{kOk});
    const QVector<FakeParaDrive::Call> calls = drive.calls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].bytes, QByteArray::fromHex("07"));
    QCOMPARE(calls[0].address, 2);
    for (const FakeParaDrive::Call& c : calls)
        QVERIFY(c.thread != QThread::currentThread());
    QCOMPARE(drive.image[2], quint8(7));
    drive.stopWorker();
}

// Input that must be turned down before anything is sent. The integer rows lie just outside the
// accepted ranges or are not plain decimal integers.
void TestParaTableEditing::refusedInput_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("int8 256") << int(RInt8) << "256";
    QTest::newRow("int8 -129") << int(RInt8) << "-129";
    QTest::newRow("int8 empty") << int(RInt8) << "";
    QTest::newRow("int8 letters") << int(RInt8) << "abc";
    QTest::newRow("int8 fraction") << int(RInt8) << "12.5";
    QTest::newRow("int8 hex") << int(RInt8) << "0x10";
    QTest::newRow("int16 65536") << int(RInt16) << "65536";
    QTest::newRow("int16 -32769") << int(RInt16) << "-32769";
    QTest::newRow("int32 2^31") << int(RInt32) << "2147483648";
    QTest::newRow("int32 below min") << int(RInt32) << "-2147483649";
    QTest::newRow("int32 huge") << int(RInt32) << "99999999999999999999999";
    QTest::newRow("percent letters") << int(RPercent) << "abc";
    QTest::newRow("percent empty") << int(RPercent) << "";
    // Qt's number parser accepts nan and inf, so a successful parse is not enough. Finite values
    // that are too large are limited, as in write_data, but these have to be refused; otherwise
    // inf would end up as the largest percent.
    QTest::newRow("percent nan") << int(RPercent) << "nan";
    QTest::newRow("percent inf") << int(RPercent) << "inf";
    QTest::newRow("percent -inf") << int(RPercent) << "-inf";
    QTest::newRow("percent overflow") << int(RPercent) << "1e999";
    // These rows are marked writable, yet their types have no way to be written from text, so the
    // type must decide and not the flag.
    QTest::newRow("serial number") << int(RSn) << "5";
    QTest::newRow("date") << int(RDate) << "2021-5-15";
    QTest::newRow("unknown type") << int(RUnknown) << "5";
}

// Refusal has to happen before the first call, so the drive's call list stays empty. Editing must
// also be on again afterwards, or one typing mistake would lock the table.
void TestParaTableEditing::refusedInput()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    auto w = everyKind();
    QVERIFY(drive.connectTable(w->table));
    setCell(w->table, row, text);
    w->table->p_setButton[row]->click();
    QCOMPARE(answerer.texts(), QStringList{kFail});
    QCOMPARE(answerer.last().title, QStringLiteral("提示"));
    QVERIFY(answerer.last().parent == nullptr);
    QVERIFY(drive.calls().isEmpty());
    QCOMPARE(w->table->p_tableWidget->editTriggers(), QAbstractItemView::AllEditTriggers);
}

// An empty text converts to 0 if the conversion's success flag is ignored, and that would
// overwrite the drive's ID. Register 2 starts at 1 so that a stray write of 0 would be noticed.
void TestParaTableEditing::emptyIdNeverWritten()
{
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    drive.image[2] = 1;
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QVERIFY(drive.connectTable(w->table));
    w->table->p_setButton[0]->click(); // right after start the ID cell is empty
    QCOMPARE(answerer.texts(), QStringList{kFail});
    QVERIFY(drive.calls().isEmpty());
    QCOMPARE(drive.image[2], quint8(1));
}

// Shows where the write sequence stops: a failed write leaves one call, a failed read-back request
// two, and only a mismatch gets through all three. Each case runs in the same thread and with a
// worker, since the results reach the table differently.
void TestParaTableEditing::writeResults_data()
{
    QTest::addColumn<bool>("worker");
    QTest::addColumn<int>("writeResult");
    QTest::addColumn<int>("readResult");
    QTest::addColumn<bool>("mismatch");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("text");
    const QStringList all{"writeRegister", "ReadRegister", "GetRegisterValue"};
    for (bool worker : {false, true}) {
        const char* where = worker ? " (worker)" : "";
        QTest::newRow(qPrintable(QString("write, no link") + where))
            << worker << REG_RESULT_NO_LINK << REG_RESULT_OK << false
            << QStringList{"writeRegister"} << kNoDevice;
        QTest::newRow(qPrintable(QString("write unanswered") + where))
            << worker << REG_RESULT_NO_REPLY << REG_RESULT_OK << false
            << QStringList{"writeRegister"} << kFail;
        // A result code other than the known ones must count as a failure, not as success.
        QTest::newRow(qPrintable(QString("write result 7") + where))
            << worker << 7 << REG_RESULT_OK << false
            << QStringList{"writeRegister"} << kFail;
        QTest::newRow(qPrintable(QString("read-back, no link") + where))
            << worker << REG_RESULT_OK << REG_RESULT_NO_LINK << false
            << QStringList(all.mid(0, 2)) << kNoDevice;
        QTest::newRow(qPrintable(QString("read-back unanswered") + where))
            << worker << REG_RESULT_OK << REG_RESULT_NO_REPLY << false
            << QStringList(all.mid(0, 2)) << kFail;
        QTest::newRow(qPrintable(QString("read-back mismatch") + where))
            << worker << REG_RESULT_OK << REG_RESULT_OK << true
            << all << kFail;
    }
}

void TestParaTableEditing::writeResults()
{
    QFETCH(bool, worker);
    QFETCH(int, writeResult);
    QFETCH(int, readResult);
    QFETCH(bool, mismatch);
    QFETCH(QStringList, calls);
    QFETCH(QString, text);
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    if (worker)
        drive.startWorker();
    auto w = everyKind();
    QVERIFY(drive.connectTable(w->table));
    drive.writeResult = writeResult;
    drive.readResult = readResult;
    if (mismatch)
        drive.readBackBytes = QByteArray::fromHex("3512"); // written: 34 12
    // 4660 is hex 1234, sent as 34 12. The mismatch case reads back 35 12, so a difference in a
    // single bit has to be enough to report failure.
    setCell(w->table, RInt16, QStringLiteral("4660"));
    w->table->p_setButton[RInt16]->click();
    QCOMPARE(answerer.texts(), QStringList{text});
    QCOMPARE(drive.callNames(), calls);
    QCOMPARE(w->table->p_tableWidget->editTriggers(), QAbstractItemView::AllEditTriggers);

    // Ready for the next action: the cells can be edited and written again.
    drive.writeResult = REG_RESULT_OK;
    drive.readResult = REG_RESULT_OK;
    drive.readBackBytes.clear();
    // Without this the texts would still hold the first result and the comparison below would see
    // two entries. The drive's call list is not cleared, and it is not checked again.
    answerer.clear();
    setCell(w->table, RInt16, QStringLiteral("4661"));
    w->table->p_setButton[RInt16]->click();
    QCOMPARE(answerer.texts(), QStringList{kOk});
    if (worker)
        drive.stopWorker();
}

// Reads raw percents into cells and writes each one back untouched. The text keeps six significant
// digits, so it can be slightly off: raw -8193 is shown as -50.0061, which converts to -8192.9994.
// Rounding restores -8193, while cutting off the fraction would change the register to -8192.
void TestParaTableEditing::percentWritesBackWhatWasShown()
{
    // Every raw value shown by a read writes back unchanged.
    QVector<qint16> raws{-32768, -32767, -16384, -8193, -1, 0, 1, 2, 3, 7, 8191, 8192, 16383,
                         16384, 16385, 32766, 32767};
    // The step 257 is hex 0101, so both bytes move on by one each time. The 256 values run from
    // -32768 to exactly 32767, and each low byte and each high byte occurs once. With the 17
    // hand-picked values n is 273, which fits the short passed below.
    for (int v = -32768; v <= 32767; v += 257)
        raws << qint16(v);
    const int n = raws.size();

    ModalDialogAnswerer answerer(nullptr, 1);
    FakeParaDrive drive;
    TableWindow w(n);
    for (int r = 0; r < n; ++r) {
        STRUCT_PARAMETER_TABLE rec = makeRow("p", "p", VALUE_TYPE_PERCENT, 100, true);
        w.table->set_para_config(r, &rec);
    }
    w.table->show(LANGUAGE_CHINESE);
    QVERIFY(drive.connectTable(w.table));

    // Both arrays get their full size before any address is taken. The pointers refer into raw, so
    // resizing it later would leave them dangling.
    QVector<quint8> raw(2 * n);
    QVector<quint8*> pointers(n);
    for (int r = 0; r < n; ++r) {
        raw[2 * r] = quint8(quint16(raws[r]) & 0xFF);
        raw[2 * r + 1] = quint8(quint16(raws[r]) >> 8);
        pointers[r] = raw.data() + 2 * r;
    }
    w.table->returnParaData_Slot(short(n), pointers.data());
    for (int r = 0; r < n; ++r) {
        drive.clearCalls();
        w.table->p_setButton[r]->click();
        const QByteArray sent = callNamed(drive, "writeRegister").bytes;
        QCOMPARE(sent, QByteArray(reinterpret_cast<const char*>(pointers[r]), 2));
    }
    QCOMPARE(answerer.texts().count(kOk), n);
}

// Writes FFFFFFFF first and then a small choice index on another 32-bit row. If bytes from the
// earlier write stayed in the buffer, the second write could go out as 01FFFFFF instead of
// 01000000.
void TestParaTableEditing::bufferClearedBeforeWrite()
{
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    auto w = everyKind();
    QVERIFY(drive.connectTable(w->table));
    setCell(w->table, RInt32, QStringLiteral("-1"));
    w->table->p_setButton[RInt32]->click();
    drive.clearCalls();
    w->table->p_comboBox[RChoiceWide]->setCurrentIndex(1);
    w->table->p_setButton[RChoiceWide]->click();
    QCOMPARE(callNamed(drive, "writeRegister").bytes, QByteArray::fromHex("01000000"));
    QCOMPARE(answerer.texts(), (QStringList{kOk, kOk}));
}

void TestParaTableEditing::editingOffDuringWrite()
{
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QList<QAbstractItemView::EditTriggers> seen;
    QTableWidget* tw = w->table->p_tableWidget;
    auto look = [&] { seen << tw->editTriggers(); };
    // These observers are connected before the drive because Qt calls directly connected slots in
    // connection order. They note the edit triggers at the first and the last step of the write,
    // before the drive handles each one.
    connect(w->table, &CParaTable_Kst::WriteSingleRegister_Signal, this, look);
    connect(w->table, &CParaTable_Kst::GetRegisterValue_Signal, this, look);
    QVERIFY(drive.connectTable(w->table));
    QCOMPARE(tw->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setCell(w->table, 0, QStringLiteral("3"));
    w->table->p_setButton[0]->click();
    QCOMPARE(seen, (QList<QAbstractItemView::EditTriggers>{QAbstractItemView::NoEditTriggers,
                                                           QAbstractItemView::NoEditTriggers}));
    // After a write the triggers become AllEditTriggers, not the narrower set the table started
    // with. Other tests here rely on this value too.
    QCOMPARE(tw->editTriggers(), QAbstractItemView::AllEditTriggers);
}

// data_set_Slot finds its row from the button that sent the signal. With no sender, or with a
// button that isn't one of the table's own, there is no row, so it must send nothing, show no box
// and leave editing on.
void TestParaTableEditing::writeWithoutKnownSender()
{
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QVERIFY(drive.connectTable(w->table));
    setCell(w->table, 0, QStringLiteral("3"));
    w->table->data_set_Slot(); // a direct call: no sender
    QPushButton stranger;
    connect(&stranger, &QPushButton::clicked, w->table, &CParaTable_Kst::data_set_Slot);
    stranger.click();
    // Lets the event loop run, so that a call or a box that was only queued would show up before
    // the checks.
    QTest::qWait(50);
    QVERIFY(drive.calls().isEmpty());
    QCOMPARE(answerer.count(), 0);
    QCOMPARE(w->table->p_tableWidget->editTriggers(), QAbstractItemView::AllEditTriggers);
}

// Lists the drive slot each button should reach, the flag it passes and the shortest time the
// click may take. Unlock and lock share UnlockPara and differ only in the flag: false unlocks,
// true locks. Restore names no slot, because it is checked through its signal.
void TestParaTableEditing::commandButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("minMs");
    QTest::newRow("save") << "save" << "savePara" << false << 220;
    QTest::newRow("unlock") << "unlock" << "UnlockPara" << false << 20;
    QTest::newRow("lock") << "lock" << "UnlockPara" << true << 20;
    QTest::newRow("restore") << "restore" << "" << false << 20;
}

void TestParaTableEditing::commandButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, call);
    QFETCH(bool, flag);
    QFETCH(int, minMs);
    FakeParaDrive drive;
    TableWindow w(18, true, true);
    w.table->show(LANGUAGE_CHINESE);
    QVERIFY(drive.connectTable(w.table));
    QSignalSpy restoreSpy(w.table, &CParaTable_Kst::RestorePara_Signal);
    QPushButton* b = button == "save" ? w.table->pushButton_save
                   : button == "unlock" ? w.table->pushButton_PidEn
                   : button == "lock" ? w.table->pushButton_PidDis
                                      : w.table->pushButton_restore;

    // The pauses do not process events: a queued call stays queued until the slot ends.
    bool queuedRan = false;
    // This call waits in the test thread's event queue. If the button's slot ran an event loop
    // during its pause, the lambda would run before click() returned and the check after it would
    // fail.
    QMetaObject::invokeMethod(this, [&] { queuedRan = true; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    b->click();
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!queuedRan);
    QVERIFY2(elapsed >= minMs, qPrintable(QString::number(elapsed)));
    // Proves that the call really was queued and runs once events are processed; otherwise the
    // earlier check would pass for the wrong reason.
    QTRY_VERIFY(queuedRan);

    if (call.isEmpty()) {
        // Restore sends nothing to the drive by itself: it only emits RestorePara_Signal once, and
        // whoever is connected decides what follows.
        QCOMPARE(restoreSpy.count(), 1);
        QVERIFY(drive.calls().isEmpty());
    } else {
        QCOMPARE(restoreSpy.count(), 0);
        QCOMPARE(drive.callNames(), QStringList{call});
        QCOMPARE(drive.calls().first().flag, flag);
    }
}

// Checks that the commands arrive on the worker's thread and in click order, with unlock before
// lock before save.
void TestParaTableEditing::commandsReachWorker()
{
    FakeParaDrive drive;
    drive.startWorker();
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QVERIFY(drive.connectTable(w->table));
    w->table->pushButton_PidEn->click();
    w->table->pushButton_PidDis->click();
    w->table->pushButton_save->click();
    // Unlike a register write, a command may still be on its way when click() returns, so the test
    // polls until all three have been recorded before it looks at them.
    QTRY_COMPARE(drive.calls().size(), 3);
    const QVector<FakeParaDrive::Call> calls = drive.calls();
    QCOMPARE(calls[0].slot, QStringLiteral("UnlockPara"));
    QCOMPARE(calls[0].flag, false);
    QCOMPARE(calls[1].flag, true);
    QCOMPARE(calls[2].slot, QStringLiteral("savePara"));
    QVERIFY(calls[2].thread != QThread::currentThread());
    drive.stopWorker();
}

// Creates the QApplication that widgets need and runs the class's tests. The moc include after it
// is required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestParaTableEditing)
#include "tst_paratable_editing.moc"
