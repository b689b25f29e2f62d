// The parameter file: export and import byte for byte, the file dialogs and the boxes
// they bring up, refused and broken files.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "FakeParaDrive.h"
#include "FileSizeLimit.h"
#include "ModalDialogAnswerer.h"
#include "ParaTableRows.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The marker tells a file that cannot be opened from an empty one. failedExportKeepsWhatWasThere
// also uses it as the expected content of a file that must not exist.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// QVERIFY and QCOMPARE return from the function they stand in, so this one must be void. A failure
// here is recorded, but the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Three rows: a writable integer, a read-only text row and a choice row.
std::unique_ptr<TableWindow> threeRows()
{
    // The starting state is "init", "ro" and choice 1, which import_data and the import tests
    // repeat as the untouched state. Change them together.
    std::unique_ptr<TableWindow> w(new TableWindow(3));
    STRUCT_PARAMETER_TABLE rows[3] = {
        makeRow("ID", "ID", VALUE_TYPE_INT8, 2, true),
        makeRow("名称", "Name", VALUE_TYPE_INT16, 4, false),
        makeRow("模式", "Mode", VALUE_TYPE_INT8, 8, true, true, "甲&乙&丙", "a&b&c"),
    };
    for (int r = 0; r < 3; ++r)
        w->table->set_para_config(r, &rows[r]);
    w->table->show(LANGUAGE_CHINESE);
    // Column 1 holds the values. A choice row has its value in the combo box at the same row index
    // instead.
    w->table->p_tableWidget->item(0, 1)->setText(QStringLiteral("init"));
    w->table->p_tableWidget->item(1, 1)->setText(QStringLiteral("ro"));
    w->table->p_comboBox[2]->setCurrentIndex(1);
    return w;
}

// Reads the three rows in file order, the box as its index in text form, so that one comparison
// covers the whole table. A box showing nothing gives "-1".
QStringList state(CParaTable_Kst* t)
{
    return {t->p_tableWidget->item(0, 1)->text(), t->p_tableWidget->item(1, 1)->text(),
            QString::number(t->p_comboBox[2]->currentIndex())};
}
}

// Drives export and import through a real table while ModalDialogAnswerer answers the dialogs and
// records them. The slots open their dialogs modally, so a test queues its file name before it
// starts the slot and checks the records afterwards.
class TestParaTableFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void exportAtStart();
    void exportAfterRead();
    void exportCellsAsShown();
    void exportCancelled();
    void exportOpenFailure();
    void exportWriteFailure();
    void failedExportKeepsWhatWasThere_data();
    void failedExportKeepsWhatWasThere();
    void exportToPipeWritesThroughIt();
    void dialogsWithoutWidgetParent();
    void import_data();
    void import();
    void importDialog();
    void importCancelled();
    void importOpenFailure_data();
    void importOpenFailure();
    void valueWithCommaDoesNotImport();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString& name) const { return dir_->filePath(name); }
};

// Qt Test runs this before each test function and each of its data rows. Every run gets an empty
// folder, and the reset removes the one before it with its contents, so the folder listings see
// only the current run's files.
void TestParaTableFiles::init()
{
    dir_.reset(new QTemporaryDir());
    QVERIFY(dir_->isValid());
}

void TestParaTableFiles::exportAtStart()
{
    ModalDialogAnswerer answerer;
    std::unique_ptr<TableWindow> w(TableWindow::program());
    // Must come before the click, which returns only after the dialogs have been answered.
    answerer.queueFileName(path("para.txt"));
    w->table->pushButton_export->click();

    // First the file dialog, then the box with the result.
    QCOMPARE(answerer.count(), 2);
    const ModalDialogAnswerer::Record dialog = answerer.records().at(0);
    QCOMPARE(dialog.kind, ModalDialogAnswerer::Kind::FileDialog);
    QCOMPARE(dialog.title, QStringLiteral("Open File"));
    QCOMPARE(dialog.nameFilters, QStringList{QStringLiteral("Text File(*.txt)")});
    QVERIFY(dialog.saveDialog);
    QCOMPARE(dialog.parent, w->window.get());
    // "/Para" as the dialog shows it (on Windows on the current drive).
    QCOMPARE(dialog.initialSelection.value(0), QFileInfo(QStringLiteral("/Para")).absoluteFilePath());

    const ModalDialogAnswerer::Record box = answerer.records().at(1);
    QCOMPARE(box.kind, ModalDialogAnswerer::Kind::MessageBox);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(box.text, QStringLiteral("保存文件成功"));
    QCOMPARE(box.parent, w->window.get());
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // 18 rows without a value give 18 empty fields, hence 17 commas and no line feed at the end.
    QCOMPARE(readAll(path("para.txt")), QByteArray(17, ','));
}

void TestParaTableFiles::exportAfterRead()
{
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    drive.startWorker();
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QVERIFY(drive.connectTable(w->table));
    // The ID is shown as a signed 8-bit number: 200 - 256 = -56, the value expected in the file
    // below.
    drive.image[2] = 200;
    w->table->on_pushButton_read_clicked_SLot();
    // The read is finished by the worker, and its box marks the end. Exporting earlier could write
    // the cell before the value has arrived.
    QVERIFY(answerer.waitForCount(1));
    drive.stopWorker();

    // Replacing a longer file leaves nothing of it behind.
    writeFile(path("para.txt"), QByteArray(100, 'x'));
    answerer.queueFileName(path("para.txt"));
    w->table->exportPara_totxt_Slot();
    // The read's box is already on record, so the export's box is the last one, not the first.
    QCOMPARE(answerer.last().text, QStringLiteral("保存文件成功"));
    QCOMPARE(readAll(path("para.txt")), QByteArray("-56") + QByteArray(17, ','));
}

void TestParaTableFiles::exportCellsAsShown()
{
    ModalDialogAnswerer answerer;
    auto w = threeRows();
    w->table->p_tableWidget->item(0, 1)->setText(QStringLiteral("12"));
    w->table->p_tableWidget->item(1, 1)->setText(QStringLiteral("温度 5℃"));
    w->table->p_comboBox[2]->setCurrentIndex(-1); // a register value with no choice
    answerer.queueFileName(path("cells.txt"));
    w->table->exportPara_totxt_Slot();
    // The read-only row is exported like the others, the text goes out as UTF-8, and a box without
    // a choice is written as -1.
    QCOMPARE(readAll(path("cells.txt")), QByteArray("12,") + QString("温度 5℃").toUtf8() + ",-1");
}

void TestParaTableFiles::exportCancelled()
{
    ModalDialogAnswerer answerer;
    std::unique_ptr<TableWindow> w(TableWindow::program());
    // An empty name stands for a cancelled dialog.
    answerer.queueFileName(QString());
    w->table->exportPara_totxt_Slot();
    // The file dialog is the only record: cancelling brings up neither a success box nor an error
    // box.
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.last().kind, ModalDialogAnswerer::Kind::FileDialog);
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
}

void TestParaTableFiles::exportOpenFailure()
{
    ModalDialogAnswerer answerer;
    std::unique_ptr<TableWindow> w(TableWindow::program());
    // The folder does not exist, so the file cannot be created. The export must not create the
    // folder either.
    answerer.queueFileName(path("no-such-dir/para.txt"));
    w->table->exportPara_totxt_Slot();
    QCOMPARE(answerer.count(), 2);
    QCOMPARE(answerer.last().icon, QMessageBox::Warning);
    QCOMPARE(answerer.last().title, QStringLiteral("错误"));
    QCOMPARE(answerer.last().text, QStringLiteral("打开文件失败"));
    QCOMPARE(answerer.last().parent, w->window.get());
    QVERIFY(!QFile::exists(path("no-such-dir/para.txt")));
}

void TestParaTableFiles::exportWriteFailure()
{
    // The device opens but takes no byte: the write must not be reported as saved.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    ModalDialogAnswerer answerer;
    std::unique_ptr<TableWindow> w(TableWindow::program());
    answerer.queueFileName(QStringLiteral("/dev/full"));
    w->table->exportPara_totxt_Slot();
    // texts() lists the boxes without the file dialog, so this also rules out a success message
    // beside the error. A failed write shows the same text as a failed open.
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("打开文件失败")});
    QCOMPARE(answerer.last().title, QStringLiteral("错误"));
}

void TestParaTableFiles::failedExportKeepsWhatWasThere_data()
{
    QTest::addColumn<QByteArray>("before");   // the file's content, "<missing>" for none
    // The contents lie on both sides of the 100-byte limit used in the test: 8192 bytes are above
    // it and 5 below, and the last row starts with no file.
    QTest::newRow("replacing an 8 KiB file") << QByteArray(8192, 'p');
    QTest::newRow("replacing a short file") << QByteArray("12,34");
    QTest::newRow("a new file") << QByteArray("<missing>");
}

void TestParaTableFiles::failedExportKeepsWhatWasThere()
{
    QFETCH(QByteArray, before);
    ModalDialogAnswerer answerer;
    auto w = threeRows();
    // 300 digits followed by ",ro,1" make 305 bytes, so the export cannot fit within the limit of
    // 100 set below.
    w->table->p_tableWidget->item(0, 1)->setText(QString(300, QLatin1Char('7')));
    const QString file = path("para.txt");
    // The old file has to be written before the limit applies, or 8192 bytes could not be stored.
    // The marker means that no file is created at all.
    if (before != "<missing>")
        writeFile(file, before);
    answerer.queueFileName(file);
    {
        // The disk fills up after 100 bytes of the 306-byte line.
        FileSizeLimit limit(100);
        if (!limit.isActive())
            QSKIP("needs a per-process file size limit");
        w->table->exportPara_totxt_Slot();
    }
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("打开文件失败")});
    QCOMPARE(answerer.last().title, QStringLiteral("错误"));
    // The old content must survive in full. For the new-file row both sides are the marker, which
    // means that no file came into being.
    QCOMPARE(readAll(file), before);
    // No half-written file is left beside it either.
    const QStringList left = QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden);
    // Apart from the old file, if there was one, the folder must be empty, hidden files included.
    QCOMPARE(left, before == "<missing>" ? QStringList() : QStringList{QStringLiteral("para.txt")});
}

void TestParaTableFiles::exportToPipeWritesThroughIt()
{
#ifdef Q_OS_UNIX
    // A pipe chosen as the file is written, not replaced by a plain file.
    const QString fifo = path("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reading end is opened first because opening a pipe for writing normally waits for a
    // reader. O_NONBLOCK lets this open return at once although no writer exists yet.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    ModalDialogAnswerer answerer;
    auto w = threeRows();
    answerer.queueFileName(fifo);
    w->table->exportPara_totxt_Slot();
    char buffer[64] = {};
    // The export has ended by now, but its bytes wait in the pipe as long as the reading end stays
    // open. The 9 bytes of "init,ro,1" fit the buffer easily.
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("保存文件成功")});
    // read returns -1 on failure; qMax turns that into a length of 0, so the comparison fails on
    // an empty array.
    QCOMPARE(QByteArray(buffer, int(qMax<ssize_t>(got, 0))), QByteArray("init,ro,1"));
    const QFileInfo info(fifo);
    // Existing without being a regular file shows that the pipe is still there. An export that
    // renamed a new file over it would make isFile() true.
    QVERIFY(info.exists() && !info.isFile());
    // QDir leaves pipes out of a listing unless QDir::System is given. Hidden is there to reveal a
    // leftover temporary file.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("pipe")});
#else
    QSKIP("needs named pipes");
#endif
}

void TestParaTableFiles::dialogsWithoutWidgetParent()
{
    ModalDialogAnswerer answerer;
    // A plain QObject can own the table but cannot be the parent of a dialog, which has to be a
    // QWidget. The table keeps the pointer in dialogParent, yet the dialogs must open without a
    // parent.
    QObject owner;
    QFrame frame;
    auto* t = new CParaTable_Kst(&owner, &frame, 2, false, true);
    t->show(LANGUAGE_CHINESE);
    QCOMPARE(t->dialogParent, &owner);
    answerer.queueFileName(path("p.txt"));
    t->exportPara_totxt_Slot();
    answerer.queueFileName(path("missing.txt"));
    t->importPara_fromtxt_Slot();
    // Two file dialogs and two boxes: the export succeeds and the import finds no file.
    QCOMPARE(answerer.count(), 4);
    for (const ModalDialogAnswerer::Record& r : answerer.records())
        QVERIFY(r.parent == nullptr);
    QCOMPARE(answerer.texts(), (QStringList{"保存文件成功", "打开文件失败"}));
    // Two rows without a value give two empty fields and a single comma.
    QCOMPARE(readAll(path("p.txt")), QByteArray(","));
}

void TestParaTableFiles::import_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    // Equals the state threeRows sets up, so a refused file must leave all three rows as they
    // were.
    const QStringList untouched{"init", "ro", "1"};
    // The second row is not writable, yet an import fills it: the flag does not keep the file's
    // value out of the cell.
    QTest::newRow("one line") << QByteArray("5,abc,2") << QStringList{"5", "abc", "2"};
    QTest::newRow("line end kept out") << QByteArray("5,abc,2\n") << QStringList{"5", "abc", "2"};
    QTest::newRow("CRLF") << QByteArray("5,abc,2\r\n") << QStringList{"5", "abc", "2"};
    // Empty fields clear the text cells, while the empty choice field counts as index 0 and moves
    // the box from 1 to 0.
    QTest::newRow("empty fields") << QByteArray(",,") << QStringList{"", "", "0"};
    QTest::newRow("UTF-8 text") << QString("温度,℃,0").toUtf8() << QStringList{"温度", "℃", "0"};
    QTest::newRow("choice not an integer") << QByteArray("1,2,x") << QStringList{"1", "2", "0"};
    // 7 is a valid integer, so it is not replaced by 0. The box has only the choices 0 to 2 and
    // ends up showing nothing, which is -1.
    QTest::newRow("choice out of range") << QByteArray("1,2,7") << QStringList{"1", "2", "-1"};
    QTest::newRow("fewer fields") << QByteArray("5,abc") << untouched;
    QTest::newRow("more fields") << QByteArray("5,abc,1,9") << untouched;
    QTest::newRow("empty file") << QByteArray() << untouched;
    QTest::newRow("two lines: second skipped") << QByteArray("1,a,0\n2,b,2") << QStringList{"1", "a", "0"};
    QTest::newRow("skipped line may be anything") << QByteArray("1,a,0\nbad\n3,c,2")
        << QStringList{"3", "c", "2"};
    QTest::newRow("mismatch ends import") << QByteArray("1,a,0\nskip\nbad\n4,d,2")
        << QStringList{"1", "a", "0"};
    QByteArray eleven;
    for (int k = 0; k <= 10; ++k)
        eleven += QByteArray::number(k) + ",v" + QByteArray::number(k) + "," + QByteArray::number(k % 3) + "\n";
    QTest::newRow("eleven lines: 0, 2 to 9 applied, 10 skipped") << eleven
        << QStringList{"9", "v9", "0"};
    QByteArray twenty;
    for (int k = 0; k <= 19; ++k)
        twenty += (k == 19 ? QByteArray("only two,fields") : QByteArray::number(k) + ",w,1") + "\n";
    QTest::newRow("line 19 skipped too") << twenty << QStringList{"18", "w", "1"};
}

void TestParaTableFiles::import()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    ModalDialogAnswerer answerer;
    FakeParaDrive drive;
    auto w = threeRows();
    // The drive is connected so that a write sent by the import would appear in its calls.
    QVERIFY(drive.connectTable(w->table));
    writeFile(path("in.txt"), content);
    answerer.queueFileName(path("in.txt"));
    w->table->pushButton_import->click();
    QCOMPARE(answerer.count(), 1); // the dialog only: no box either way
    QCOMPARE(state(w->table), expected);
    QVERIFY(drive.calls().isEmpty()); // nothing goes to the device
}

void TestParaTableFiles::importDialog()
{
    ModalDialogAnswerer answerer;
    auto w = threeRows();
    answerer.queueFileName(QString());
    w->table->importPara_fromtxt_Slot();
    QCOMPARE(answerer.count(), 1);
    const ModalDialogAnswerer::Record dialog = answerer.last();
    QCOMPARE(dialog.kind, ModalDialogAnswerer::Kind::FileDialog);
    QCOMPARE(dialog.title, QStringLiteral("Open File"));
    // This filter has a blank before the bracket and the export's has none; each test pins its own
    // spelling.
    QCOMPARE(dialog.nameFilters, QStringList{QStringLiteral("Text File (*.txt)")});
    QVERIFY(!dialog.saveDialog);
    QCOMPARE(dialog.parent, w->window.get());
    // The import dialog starts in the current directory, whereas the export suggests a path of its
    // own.
    QCOMPARE(dialog.directory, QDir::currentPath());
}

void TestParaTableFiles::importCancelled()
{
    ModalDialogAnswerer answerer;
    auto w = threeRows();
    w->table->importPara_fromtxt_Slot(); // nothing queued: the dialog is cancelled
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(state(w->table), (QStringList{"init", "ro", "1"}));
}

void TestParaTableFiles::importOpenFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "missing.txt";
    // The empty name selects the temporary folder itself, which exists but cannot be opened as a
    // file.
    QTest::newRow("directory") << "";
}

void TestParaTableFiles::importOpenFailure()
{
    QFETCH(QString, name);
    ModalDialogAnswerer answerer;
    auto w = threeRows();
    answerer.queueFileName(name.isEmpty() ? dir_->path() : path(name));
    w->table->importPara_fromtxt_Slot();
    QCOMPARE(answerer.count(), 2);
    QCOMPARE(answerer.last().icon, QMessageBox::Warning);
    QCOMPARE(answerer.last().title, QStringLiteral("错误"));
    QCOMPARE(answerer.last().text, QStringLiteral("打开文件失败"));
    QCOMPARE(answerer.last().parent, w->window.get());
    // A failed open must change nothing, so no row may be cleared before the file is open.
    QCOMPARE(state(w->table), (QStringList{"init", "ro", "1"}));
}

void TestParaTableFiles::valueWithCommaDoesNotImport()
{
    ModalDialogAnswerer answerer;
    auto w = threeRows();
    w->table->p_tableWidget->item(1, 1)->setText(QStringLiteral("a,b"));
    answerer.queueFileName(path("comma.txt"));
    w->table->exportPara_totxt_Slot();
    // Three values give four fields, because the comma inside the cell is written as it is.
    QCOMPARE(readAll(path("comma.txt")), QByteArray("init,a,b,1"));

    // Changing the first cell makes the refusal visible: had the line been applied, "init" would
    // be back.
    w->table->p_tableWidget->item(0, 1)->setText(QStringLiteral("other"));
    answerer.queueFileName(path("comma.txt"));
    w->table->importPara_fromtxt_Slot();
    // Four fields do not match three rows, so the line is refused and the table keeps its present
    // values.
    QCOMPARE(state(w->table), (QStringList{"other", "a,b", "1"}));
}

// The table, its boxes and the dialogs are widgets, so this test needs the full QApplication that
// this main creates.
QTEST_MAIN(TestParaTableFiles)
#include "tst_paratable_files.moc"
