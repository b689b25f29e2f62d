// The chart and the parameter table as the main window sets them up, the table working
// against the simulated drive through the device thread, and the result boxes.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "CParaTable_Kst.h"
#include "ProgramFixture.h"
#include "mainwindow.h"

using namespace QtCharts;

// Each row starts a complete program of its own, so no chart, table or drive state passes from one
// to the next. The chart cases compare both the configuration records and the live Qt objects made
// from them, for five series on four value axes. The table cases click real buttons; a request
// goes through the device thread to the simulated drive, and the outcome appears as a message box
// that the answerer records. Because that is asynchronous, these cases wait for a cell or a number
// of boxes before comparing. The last case calls the window's result slots by name.
class TestProgramChartTable : public QObject
{
    Q_OBJECT
private slots:
    void chartObject();
    void series_data();
    void series();
    void axes_data();
    void axes();
    void tableAsSetUp();
    void readShowsTheIdSigned();
    void readWithoutDrive();
    void exportRightAfterStart();
    void saveAnswered_data();
    void saveAnswered();
    void resultBoxes_data();
    void resultBoxes();
};

void TestProgramChartTable::chartObject()
{
    ProgramFixture f;
    CChart_Kst* c = f.window->liveChart;
    QCOMPARE(c->parent(), f.window);
    QCOMPARE(c->dialogParent, f.window);
    QCOMPARE(c->numSeries, 5);
    QCOMPARE(c->numYAxes, 4);
    QVERIFY(c->timeAxis && c->timeAxisX);
    QVERIFY(c->autoStart);
    // Running at once: go disabled, pause enabled.
    QVERIFY(c->isRunning);
    QVERIFY(!c->button_go->isEnabled());
    QVERIFY(c->button_pause->isEnabled());
    // The span box took the span before show; the window is 5000 ms from then on.
    QCOMPARE(c->spinBox_range->value(), 2000);
    QCOMPARE(c->showSpan, qint64(5000));
    QCOMPARE(c->recordSpan, qint64(10000));
    QCOMPARE(c->numPointRefresh, 10);
    // The positions in these lists are axis indexes. The same split returns in the axes case,
    // where index 0 and 1 are aligned left and 2 and 3 right.
    QCOMPARE(c->leftAxes, (QList<int>{0, 1}));
    QCOMPARE(c->rightAxes, (QList<int>{2, 3}));
}

void TestProgramChartTable::series_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("cn");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("axis");
    // Target and actual position share axis 0, which is how five series manage with four axes.
    QTest::newRow("target") << 0 << "目标位置" << "SetPos" << QColor(0, 0, 0) << true << 0;
    QTest::newRow("actual") << 1 << "实际位置" << "ActPos" << QColor(0, 80, 145) << true << 0;
    QTest::newRow("current") << 2 << "电流/mA" << "Current/mA" << QColor(255, 0, 0) << true << 1;
    // Sensor value and force start hidden, so their check boxes must start unchecked as well.
    QTest::newRow("raw") << 3 << "传感器原始值" << "SensorValue" << QColor(0, 174, 255) << false << 2;
    QTest::newRow("force") << 4 << "受力值/N" << "Force/N" << QColor(255, 162, 51) << false << 3;
}

void TestProgramChartTable::series()
{
    QFETCH(int, index);
    QFETCH(QString, cn);
    QFETCH(QString, en);
    QFETCH(QColor, color);
    QFETCH(bool, visible);
    QFETCH(int, axis);
    ProgramFixture f;
    CChart_Kst* c = f.window->liveChart;
    // The record is checked first, then the series built from it, so a failure tells a wrong
    // setting from one that was not applied.
    const Series_Config& r = c->seriesConfig[index];
    QCOMPARE(QString::fromUtf8(r.nameCn), cn);
    QCOMPARE(QString::fromUtf8(r.nameEn), en);
    QCOMPARE(QString::fromUtf8(r.valueFormat), QStringLiteral("%04.0fuu"));
    QCOMPARE(r.font.family(), QStringLiteral("Alibaba Sans"));
    QCOMPARE(r.font.pointSize(), 8);
    QCOMPARE(r.font.weight(), 50);
    QVERIFY(r.font.italic());
    QLineSeries* s = c->seriesAt(index);
    QCOMPARE(s->pen().color(), color);
    QCOMPARE(s->pen().width(), 2);
    QCOMPARE(s->isVisible(), visible);
    QCOMPARE(c->p_checkBox[index]->isChecked(), visible);
    QVERIFY(!s->useOpenGL());
    // The check box shows the Chinese name, as the program has not been switched to English here.
    QCOMPARE(c->p_checkBox[index]->text(), cn);
    const QList<QAbstractAxis*> attached = s->attachedAxes();
    QVERIFY(attached.contains(c->YAxisAt(axis)));
    QVERIFY(attached.contains(c->timeAxisX));
    // Being attached to the right axis is not enough: a series that also hung on a second value
    // axis would be scaled by both, so the other three are ruled out.
    for (int other = 0; other < 4; ++other) {
        if (other != axis)
            QVERIFY(!attached.contains(c->YAxisAt(other)));
    }
}

void TestProgramChartTable::axes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("cn");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QList<double>>("limits");   // spinMax, spinMin, defaultMax, defaultMin, step
    QTest::newRow("position") << 0 << "位置" << "Pos" << "%04.0f" << QColor(0, 80, 145)
                              << QList<double>{4500, 0, 2000, 0, 5};
    QTest::newRow("current") << 1 << "电流（mA）" << "Current（mA）" << "%04.0fmA"
                             << QColor(255, 0, 0) << QList<double>{2000, 0, 2000, 0, 5};
    QTest::newRow("raw") << 2 << "原始值（g）" << "Value（g）" << "%04.0f" << QColor(0, 174, 255)
                         << QList<double>{4500, 0, 3000, 1000, 5};
    // The one axis whose box goes below zero, and the one with step 1: the limit can be set from
    // -150 to 150, while the axis starts at -20 to 20.
    QTest::newRow("force") << 3 << "受力（N）" << "Force（N）" << "%02.0fN" << QColor(255, 162, 51)
                           << QList<double>{150, -150, 20, -20, 1};
}

void TestProgramChartTable::axes()
{
    QFETCH(int, index);
    QFETCH(QString, cn);
    QFETCH(QString, en);
    QFETCH(QString, format);
    QFETCH(QColor, color);
    QFETCH(QList<double>, limits);
    ProgramFixture f;
    CChart_Kst* c = f.window->liveChart;
    const YAxis_Config& r = c->axisConfig[index];
    QCOMPARE(QString::fromUtf8(r.titleCn), cn);
    QCOMPARE(QString::fromUtf8(r.titleEn), en);
    QCOMPARE(r.labelFont.family(), QStringLiteral("Alibaba Sans"));
    QVERIFY(r.labelFont.italic());
    QValueAxis* a = c->YAxisAt(index);
    QCOMPARE(a->titleText(), cn);
    QCOMPARE(a->labelFormat(), format);
    QCOMPARE(a->linePenColor(), color);
    QCOMPARE(a->alignment(), index < 2 ? Qt::AlignLeft : Qt::AlignRight);
    // The box for the upper end is checked for the span it accepts and its step, entries 0, 1 and
    // 4 of the list. The axis range below uses entries 2 and 3. For the raw value the box allows 0
    // to 4500 while the axis shows 1000 to 3000.
    QCOMPARE(c->p_slider_axis_Max[index]->maximum(), limits[0]);
    QCOMPARE(c->p_slider_axis_Max[index]->minimum(), limits[1]);
    QCOMPARE(c->p_slider_axis_Max[index]->singleStep(), limits[4]);
    QCOMPARE(a->max(), limits[2]);
    QCOMPARE(a->min(), limits[3]);
}

void TestProgramChartTable::tableAsSetUp()
{
    ProgramFixture f;
    CParaTable_Kst* t = f.window->paraTable;
    QCOMPARE(t->parent(), f.window);
    QCOMPARE(t->dialogParent, f.window);
    QCOMPARE(t->p_owner, f.window);
    QCOMPARE(t->num, qint16(18));
    QCOMPARE(t->p_tableWidget->rowCount(), 18);
    QCOMPARE(t->p_tableWidget->item(0, 0)->text(), QStringLiteral("ID"));
    QCOMPARE(t->paraConfig[0].address, qint16(2));
    QCOMPARE(t->paraConfig[0].valueType, qint32(VALUE_TYPE_INT8));
    QVERIFY(t->paraConfig[0].writable);
    // Only row 0 is described; the other 17 exist but have no name. A cell may have no item at
    // all, so the pointer is tested before its text.
    for (int r = 1; r < 18; ++r) {
        QTableWidgetItem* name = t->p_tableWidget->item(r, 0);
        QVERIFY(!name || name->text().isEmpty());
    }
    // No restore button; unlock, lock, export and import are there.
    QVERIFY(!t->pushButton_restore->isVisible());
    // isVisible() is true only if the window is shown too, so this loop also proves that the
    // restore button above is hidden by itself and not along with its window.
    for (QPushButton* b : {t->pushButton_read, t->pushButton_save, t->pushButton_PidEn,
                           t->pushButton_PidDis, t->pushButton_export, t->pushButton_import})
        QVERIFY(b && b->isVisible());
}

void TestProgramChartTable::readShowsTheIdSigned()
{
    ProgramFixture::Options o;
    o.driveId = 200;
    ProgramFixture f(o);
    // The program has to address the same ID as the simulated drive, which was given 200 in the
    // options.
    f.window->drive->deviceId = 200;
    QVERIFY(f.openLine());
    QVERIFY(f.waitUntilOperable());
    QTest::mouseClick(f.window->paraTable->pushButton_read, Qt::LeftButton);
    QTableWidget* t = f.window->paraTable->p_tableWidget;
    // The ID is held as a signed 8-bit value, so 200 is shown as 200 - 256 = -56. The cell may
    // have no item before the answer arrives, hence the null test on each poll.
    QVERIFY(f.waitUntil([&] { return t->item(0, 1) && t->item(0, 1)->text() == "-56"; }));
    QVERIFY(f.answerer.waitForCount(1));
    QCOMPARE(f.answerer.last().text, QStringLiteral("参数读取成功"));
}

void TestProgramChartTable::readWithoutDrive()
{
    // The line is never opened, so the read cannot be answered and has to end in the failure box.
    ProgramFixture f;
    QTest::mouseClick(f.window->paraTable->pushButton_read, Qt::LeftButton);
    QVERIFY(f.answerer.waitForCount(1));
    QCOMPARE(f.answerer.last().text, QStringLiteral("参数读取失败"));
}

void TestProgramChartTable::exportRightAfterStart()
{
    ProgramFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("params.txt"));
    // The name is queued before the click, because the file dialog asks for it as a result of the
    // click.
    f.answerer.queueFileName(path);
    QTest::mouseClick(f.window->paraTable->pushButton_export, Qt::LeftButton);
    // Two dialogs are recorded: first the file dialog, whose parent is checked, then the box
    // reporting the result.
    QVERIFY(f.answerer.waitForCount(2));
    QCOMPARE(f.answerer.records().at(0).parent, f.window);
    QCOMPARE(f.answerer.last().text, QStringLiteral("保存文件成功"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Nothing has been read yet, so 18 empty values are written with a comma between neighbours:
    // 18 - 1 = 17 commas and no line end.
    QCOMPARE(file.readAll(), QByteArray(17, ','));
}

void TestProgramChartTable::saveAnswered_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("text");
    QTest::newRow("saved") << false << "参数保存成功！";
    QTest::newRow("refused") << true << "参数保存失败！";
}

void TestProgramChartTable::saveAnswered()
{
    QFETCH(bool, fails);
    QFETCH(QString, text);
    ProgramFixture f;
    // Set before the line is opened, so the drive's reply to the save is settled well before the
    // click.
    f.sim->setSaveFails(fails);
    QVERIFY(f.openLine());
    QVERIFY(f.waitUntilOperable());
    QTest::mouseClick(f.window->paraTable->pushButton_save, Qt::LeftButton);
    QVERIFY(f.answerer.waitForCount(1));
    const ModalDialogAnswerer::Record box = f.answerer.last();
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(box.parent, f.window);
    QCOMPARE(box.icon, QMessageBox::Information);
}

void TestProgramChartTable::resultBoxes_data()
{
    QTest::addColumn<QByteArray>("slot");
    // The slots are called by name through the meta-object, so a renamed slot still compiles here
    // and shows up only as a box that never comes.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("windowParent");
    QTest::newRow("save ok") << QByteArray("saveParaSuccessSlot") << "参数保存成功！" << true;
    QTest::newRow("save failed") << QByteArray("saveParaFailureSlot") << "参数保存失败！" << true;
    QTest::newRow("write ok") << QByteArray("writeParaSuccessSlot")
                              << "参数写入成功，如需永久保存，请点击保存按钮" << true;
    QTest::newRow("write failed") << QByteArray("writeParaFailureSlot")
                                  << "参数写入失败，请检查参数范围并重新写入" << true;
    // The last two boxes are expected without a parent, the first four with the main window as
    // theirs.
    QTest::newRow("save result") << QByteArray("slot_save_result") << "参数保存成功." << false;
    QTest::newRow("empty") << QByteArray("para_empty_Slot") << "输入参数不能为空." << false;
}

void TestProgramChartTable::resultBoxes()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, text);
    QFETCH(bool, windowParent);
    ProgramFixture f;
    // This slot takes an argument, and invokeMethod matches the type name given in Q_ARG against
    // the signature, so it must be short and not int.
    if (slot == "slot_save_result")
        QMetaObject::invokeMethod(f.window, slot.constData(), Q_ARG(short, 0x55));
    else
        QMetaObject::invokeMethod(f.window, slot.constData());
    QVERIFY(f.answerer.waitForCount(1));
    const ModalDialogAnswerer::Record box = f.answerer.last();
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.parent, windowParent ? static_cast<QWidget*>(f.window) : nullptr);
}

QTEST_MAIN(TestProgramChartTable)
#include "tst_program_chart_table.moc"
