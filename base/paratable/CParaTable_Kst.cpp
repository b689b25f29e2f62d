#include "CParaTable_Kst.h"

#include "FieldText.h"
#include "LaidOutWidgets.h"
#include "ParaTableFile.h"
#include "RegisterResult.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Background of the cells the user cannot edit: the name column, and the value cell of rows that
// are not writable.
const QColor kShade(231, 238, 251);

// A missing resource leaves the button without an icon instead of an empty one.
QIcon resourceIcon(const QString& path)
{
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

// Number of bytes a value takes in a register transfer. An unknown type counts as 1, so a transfer
// length is never zero.
int byteCountOf(qint32 valueType)
{
    switch (valueType) {
    case VALUE_TYPE_INT8: return 1;
    case VALUE_TYPE_INT16: return 2;
    case VALUE_TYPE_INT32: return 4;
    case VALUE_TYPE_PERCENT: return 2;
    case VALUE_TYPE_SN: return 8;
    case VALUE_TYPE_DATE: return 4;
    default: return 1;
    }
}

// Modal: the caller goes on only after the user closes the box.
void infoBox(const QString& text)
{
    QMessageBox::information(nullptr, QStringLiteral("提示"), text);
}

const QString kWriteFailed = QStringLiteral("参数修改失败");
const QString kNoDevice = QStringLiteral("设备未连接，无法操作");

} // namespace

CParaTable_Kst::CParaTable_Kst(QObject* parent, QFrame* frame_, int num_, bool showRestore,
                               bool advanced_)
    : QObject(parent), dialogParent(parent), frame(frame_),
      num(num_ >= 0 && num_ <= std::numeric_limits<qint16>::max() ? qint16(num_) : qint16(0)),
      advanced(advanced_), frameGuard_(frame_)
{
    // Every widget belongs to the frame from the start (without a frame, to a holder of
    // ours) and stays hidden until show places it: a child shows with its frame otherwise.
    // They are made in the order they are laid out, the table's cell widgets last, which
    // is the order of the keyboard focus.
    if (!frame_)
        ownerWithoutFrame_ = std::make_unique<QWidget>();
    QWidget* owner = frame_ ? static_cast<QWidget*>(frame_) : ownerWithoutFrame_.get();

    STRUCT_PARAMETER_TABLE blank;
    std::memset(&blank, 0, sizeof blank);
    paraConfig = QVector<STRUCT_PARAMETER_TABLE>(num, blank);
    addressArray = QVector<qint16>(num, 0);

    mainLayout = new QVBoxLayout();
    buttonLayout = new QHBoxLayout();

    pushButton_read = new QPushButton(QStringLiteral("读取"), owner);
    if (advanced) {
        pushButton_PidEn = new QPushButton(QStringLiteral("解锁"), owner);
        pushButton_PidDis = new QPushButton(QStringLiteral("锁定"), owner);
    }
    pushButton_restore = new QPushButton(QStringLiteral("还原参数"), owner);
    pushButton_save = new QPushButton(QStringLiteral("保存"), owner);
    if (advanced) {
        pushButton_export = new QPushButton(QStringLiteral("导出参数"), owner);
        pushButton_import = new QPushButton(QStringLiteral("导入参数"), owner);
    }
    for (QPushButton* b : {pushButton_read, pushButton_save, pushButton_restore, pushButton_export,
                           pushButton_import, pushButton_PidEn, pushButton_PidDis}) {
        if (b)
            b->hide();
    }

    pushButton_read->setIcon(resourceIcon(QStringLiteral(":/image/fresh.png")));
    pushButton_save->setIcon(resourceIcon(QStringLiteral(":/image/set.png")));
    pushButton_read->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pushButton_save->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (advanced) {
        // Lock icons are not in the resources: these two show their captions only.
        pushButton_PidEn->setIcon(resourceIcon(QStringLiteral(":/image/lock-open.png")));
        pushButton_PidDis->setIcon(resourceIcon(QStringLiteral(":/image/lock.png")));
        pushButton_PidEn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        pushButton_PidDis->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    buttonLayout->addWidget(pushButton_read, 1);
    if (advanced) {
        buttonLayout->addWidget(pushButton_PidEn, 1);
        buttonLayout->addWidget(pushButton_PidDis, 1);
    }
    if (showRestore)
        buttonLayout->addWidget(pushButton_restore, 1);
    buttonLayout->addWidget(pushButton_save, 1);
    if (advanced) {
        fileButtonLayout = new QHBoxLayout();
        fileButtonLayout->addWidget(pushButton_export, 1);
        fileButtonLayout->addWidget(pushButton_import, 1);
    }

    p_tableWidget = new QTableWidget(owner);
    p_tableWidget->hide();
    p_tableWidget->clear();
    p_tableWidget->setColumnCount(3);
    p_tableWidget->setRowCount(num);
    p_tableWidget->horizontalHeader()->setVisible(false);
    p_tableWidget->verticalHeader()->setVisible(false);
    p_tableWidget->setShowGrid(true);
    p_tableWidget->setFrameShape(QFrame::NoFrame);
    p_tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    p_tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    p_tableWidget->setFocusPolicy(Qt::NoFocus);
    p_tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    p_tableWidget->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    p_tableWidget->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    p_tableWidget->setEditTriggers(QAbstractItemView::DoubleClicked
                                   | QAbstractItemView::EditKeyPressed);

    p_comboBox.reserve(num);
    p_setButton.reserve(num);
    for (int r = 0; r < num; ++r) {
        p_comboBox.append(new QComboBox(owner));
        p_setButton.append(new QPushButton(owner));
        p_comboBox.last()->hide();
        p_setButton.last()->hide();
    }

    connect(pushButton_read, &QPushButton::clicked, this,
            &CParaTable_Kst::on_pushButton_read_clicked_SLot);
    connect(pushButton_save, &QPushButton::clicked, this,
            &CParaTable_Kst::on_pushButton_save_clicked_SLot);
    connect(pushButton_restore, &QPushButton::clicked, this,
            &CParaTable_Kst::on_pushButton_restore_clicked_SLot);
    if (advanced) {
        connect(pushButton_PidEn, &QPushButton::clicked, this,
                &CParaTable_Kst::on_pushButton_PidEn_clicked_SLot);
        connect(pushButton_PidDis, &QPushButton::clicked, this,
                &CParaTable_Kst::on_pushButton_PidDis_clicked_SLot);
        connect(pushButton_export, &QPushButton::clicked, this,
                &CParaTable_Kst::exportPara_totxt_Slot);
        connect(pushButton_import, &QPushButton::clicked, this,
                &CParaTable_Kst::importPara_fromtxt_Slot);
    }
}

CParaTable_Kst::~CParaTable_Kst()
{
    // The widgets are the frame's; the layouts are ours until show sets them on the frame.
    if (!laidOut_) {
        delete fileButtonLayout;
        delete buttonLayout;
        delete mainLayout;
    }
}

// Null when the parent object is not a widget; the file dialogs and warnings then open without a
// parent.
QWidget* CParaTable_Kst::dialogParentWidget() const
{
    return qobject_cast<QWidget*>(dialogParent);
}

// Copies the configuration, so the caller may drop its own afterwards. Call it before show: the
// kind of each cell is decided there, and a later change of isChoice or writable does not rebuild
// the row by itself.
bool CParaTable_Kst::set_para_config(int row, STRUCT_PARAMETER_TABLE* config)
{
    if (!config || row < 0 || row >= num)
        return false;
    std::memcpy(&paraConfig[row], config, sizeof(STRUCT_PARAMETER_TABLE));
    // Must stay equal to the address in paraConfig: bulk reads use this array, single writes use
    // the configuration.
    addressArray[row] = config->address;
    return true;
}

void CParaTable_Kst::show(LANGUAGE_SET language)
{
    for (int r = 0; r < num; ++r) {
        const STRUCT_PARAMETER_TABLE& config = paraConfig.at(r);
        for (int c = 0; c < 3; ++c)
            p_tableWidget->setItem(r, c, new QTableWidgetItem());

        if (config.isChoice) {
            p_comboBox[r]->clear();
            p_comboBox[r]->setCurrentIndex(0);
            p_tableWidget->setCellWidget(r, 1, p_comboBox[r]);
        }

        QTableWidgetItem* name = p_tableWidget->item(r, 0);
        name->setBackground(QBrush(kShade));
        const Qt::ItemFlags readOnly = name->flags() & ~Qt::ItemIsEditable;
        name->setFlags(readOnly);

        if (config.writable) {
            QPushButton* set = p_setButton[r];
            set->setIcon(resourceIcon(QStringLiteral(":/image/comfirm.png")));
            set->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            p_tableWidget->setCellWidget(r, 2, set);
            connect(set, &QPushButton::clicked, this, &CParaTable_Kst::data_set_Slot,
                    Qt::UniqueConnection);
        } else {
            QTableWidgetItem* value = p_tableWidget->item(r, 1);
            value->setBackground(QBrush(kShade));
            value->setFlags(readOnly);
            if (p_tableWidget->columnSpan(r, 1) != 2)
                p_tableWidget->setSpan(r, 1, 1, 2);
        }
    }

    set_language(language);

    // A second call rebuilds the cells only; the layouts are already in place.
    if (!laidOut_) {
        laidOut_ = true;
        mainLayout->addLayout(buttonLayout, 0);
        if (fileButtonLayout)
            mainLayout->addLayout(fileButtonLayout, 0);
        mainLayout->addWidget(p_tableWidget, 0);
        if (frameGuard_)
            frameGuard_->setLayout(mainLayout);
        for (QWidget* w : laidOutWidgets(mainLayout))
            w->show();
    }
    if (frameGuard_)
        frameGuard_->show();
}

// Sets captions, row names and choice entries; it can be called again at run time. Refilling a
// combo box selects its first entry, so a choice read earlier has to be read again after a
// language change.
void CParaTable_Kst::set_language(LANGUAGE_SET language)
{
    const bool chinese = language == LANGUAGE_CHINESE;
    pushButton_read->setText(chinese ? QStringLiteral("读取") : QStringLiteral("Read"));
    pushButton_save->setText(chinese ? QStringLiteral("保存") : QStringLiteral("Save"));
    pushButton_restore->setText(chinese ? QStringLiteral("还原默认") : QStringLiteral("Restore"));
    if (advanced) {
        pushButton_PidEn->setText(chinese ? QStringLiteral("解锁") : QStringLiteral("Unlock"));
        pushButton_PidDis->setText(chinese ? QStringLiteral("锁定") : QStringLiteral("Lock"));
    }

    for (int r = 0; r < num; ++r) {
        const STRUCT_PARAMETER_TABLE& config = paraConfig.at(r);
        // For a language other than Chinese and English these stay empty, while the buttons fall
        // back to English.
        QString name;
        QString choices;
        if (language == LANGUAGE_CHINESE) {
            name = fieldText(config.nameCn);
            choices = fieldText(config.choicesCn);
        } else if (language == LANGUAGE_ENGLISH) {
            name = fieldText(config.nameEn);
            choices = fieldText(config.choicesEn);
        }
        if (QTableWidgetItem* item = p_tableWidget->item(r, 0))
            item->setText(name);
        else
            p_tableWidget->setItem(r, 0, new QTableWidgetItem(name));

        if (config.isChoice) {
            QComboBox* box = p_comboBox[r];
            box->clear();
            // The position of an entry is the value stored in the register, so empty parts must be
            // kept: in "Off&&Auto" the entry Auto has to stay at index 2.
            box->addItems(choices.split(QLatin1Char('&'), Qt::KeepEmptyParts));
            p_tableWidget->setCellWidget(r, 1, box);
        }
    }
}

// Scales base sizes of 100, 80 and 20 for the columns and 20 for the rows, truncated to whole
// pixels: a height factor of 1.25 asks for rows of 25.
void CParaTable_Kst::set_stretch_factor(double widthFactor, double heightFactor)
{
    p_tableWidget->setColumnWidth(0, int(100 * widthFactor));
    p_tableWidget->setColumnWidth(1, int(80 * widthFactor));
    p_tableWidget->setColumnWidth(2, int(20 * widthFactor));
    for (int r = 0; r < num; ++r)
        p_tableWidget->setRowHeight(r, int(20 * heightFactor));
}

// Shows rows 7 to 15 for the value 1 and hides them for any other. A shorter table stops at its
// own end: with 10 rows only 7, 8 and 9 are affected.
void CParaTable_Kst::mySysParaShow(signed char val)
{
    for (int r = 7; r <= 15 && r < num; ++r)
        p_tableWidget->setRowHidden(r, val != 1);
}

void CParaTable_Kst::deleteShow()
{
    if (frameGuard_)
        frameGuard_->setParent(nullptr);
}

// ---- reading -----------------------------------------------------------------------

void CParaTable_Kst::on_pushButton_read_clicked_SLot()
{
    // Starts as false, so without a connected receiver the read counts as failed. The receiver
    // writes into this local variable and must therefore be called directly, not through a queue.
    bool result = false;
    emit readPara(&result);
    if (!result) {
        infoBox(QStringLiteral("参数读取失败"));
        return;
    }
    // Cleared before the request, so a row that gets no answer does not go on showing its old
    // value as if it had just been read.
    clear_ParaData_Slot(num);
    emit readParaRequest_Signal(num, addressArray.data());
}

// Choice rows have no blank state here and go back to their first entry. A count beyond the table
// is cut at its last row.
void CParaTable_Kst::clear_ParaData_Slot(short count)
{
    for (int r = 0; r < count && r < num; ++r) {
        if (paraConfig.at(r).isChoice) {
            p_comboBox[r]->setCurrentIndex(0);
        } else if (QTableWidgetItem* item = p_tableWidget->item(r, 1)) {
            item->setText(QString());
        }
    }
}

// Takes one pointer per row, in the row order of the address array, and skips rows whose pointer
// is null. Each pointer must reach as many bytes as the row's type decodes, least significant byte
// first.
void CParaTable_Kst::returnParaData_Slot(short count, quint8** data_pointer)
{
    for (int r = 0; data_pointer && r < count && r < num; ++r) {
        const quint8* p = data_pointer[r];
        if (!p)
            continue;
        const STRUCT_PARAMETER_TABLE& config = paraConfig.at(r);
        if (config.isChoice) {
            // Only the first byte counts, and it is signed: 0xFF becomes -1, which leaves the box
            // with no selection.
            p_comboBox[r]->setCurrentIndex(qint8(p[0]));
            continue;
        }
        QString text;
        switch (config.valueType) {
        case VALUE_TYPE_INT8:
            text = QString::number(qint8(p[0]));
            break;
        case VALUE_TYPE_INT16:
            // The cast to qint16 restores the sign: bytes FE FF combine to 0xFFFE and show as -2.
            text = QString::number(qint16(quint16(p[0] | (p[1] << 8))));
            break;
        case VALUE_TYPE_INT32:
            // Each byte is widened to unsigned before the shift; as a plain int, a top byte of
            // 0x80 or more would be shifted into the sign bit.
            text = QString::number(qint32(quint32(p[0]) | (quint32(p[1]) << 8)
                                          | (quint32(p[2]) << 16) | (quint32(p[3]) << 24)));
            break;
        case VALUE_TYPE_PERCENT: {
            const qint16 raw = qint16(quint16(p[0] | (p[1] << 8)));
            // Full scale is 16384 for 100 percent, so 8192 shows as 50. Six significant digits are
            // enough for convertRow to round back to the same raw value.
            text = QString::number(raw * 100.0 / 16384.0, 'g', 6);
            break;
        }
        case VALUE_TYPE_SN:
            // The row's own bytes are not decoded; the text is whatever update_StringSN stored
            // last, so that call has to come before this one.
            text = str_SN;
            break;
        case VALUE_TYPE_DATE:
            // The second byte holds the year since 2018 in its upper four bits and the month in
            // its lower four; the first byte is the day. Bytes 0F 3A give 2021-10-15.
            text = QStringLiteral("%1-%2-%3").arg((p[1] >> 4) + 2018).arg(p[1] & 15).arg(p[0]);
            break;
        default:
            continue; // the cell keeps its text
        }
        if (QTableWidgetItem* item = p_tableWidget->item(r, 1))
            item->setText(text);
    }
    infoBox(QStringLiteral("参数读取成功"));
}

void CParaTable_Kst::update_StringSN(QString para_str_SN)
{
    str_SN = para_str_SN;
}

// ---- writing -----------------------------------------------------------------------

QString CParaTable_Kst::rowValueText(int row) const
{
    const QTableWidgetItem* item = p_tableWidget->item(row, 1);
    return item ? item->text() : QString();
}

// Fills valueBuffer from the row; false when there is nothing the user entered to send.
bool CParaTable_Kst::convertRow(int row, int* byteCount)
{
    const STRUCT_PARAMETER_TABLE& config = paraConfig.at(row);
    // Choice rows set only two bytes, yet their length follows the value type, so a four-byte
    // choice relies on these zeros for its upper half.
    std::memset(valueBuffer, 0, sizeof valueBuffer);
    *byteCount = byteCountOf(config.valueType);

    if (config.isChoice) {
        const quint16 index = quint16(p_comboBox[row]->currentIndex());
        valueBuffer[0] = quint8(index & 0xFF);
        valueBuffer[1] = quint8(index >> 8);
        return true;
    }

    const QString text = rowValueText(row);
    qint64 low = 0;
    qint64 high = 0;
    switch (config.valueType) {
    // The upper limits admit the unsigned spelling as well: 255 and -1 both become the byte FF,
    // which a read shows as -1. The 32-bit type accepts signed values only.
    case VALUE_TYPE_INT8: low = -128; high = 255; break;
    case VALUE_TYPE_INT16: low = -32768; high = 65535; break;
    case VALUE_TYPE_INT32:
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
        break;
    case VALUE_TYPE_PERCENT: {
        bool ok = false;
        const double x = text.toDouble(&ok);
        if (!ok || !std::isfinite(x))
            return false;
        // Rounded, so that a value shown by a read writes back the same register.
        const double scaled = std::round(x * 16384.0 / 100.0);
        // Limited before the cast, because converting an out-of-range double to an integer is
        // undefined. An entry of 250 scales to 40960 and is sent as 32767, just under 200 percent.
        const qint16 raw = scaled >= 32767.0 ? qint16(32767)
                         : scaled <= -32768.0 ? qint16(-32768)
                                              : qint16(scaled);
        valueBuffer[0] = quint8(quint16(raw) & 0xFF);
        valueBuffer[1] = quint8(quint16(raw) >> 8);
        return true;
    }
    default:
        return false; // serial number, date and unknown types have no entry form
    }

    bool ok = false;
    // Empty text and text that is not a whole decimal number fail here, so such a row is never
    // sent.
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok || value < low || value > high)
        return false;
    // Conversion to unsigned wraps negative values into two's complement: -2 in a 16-bit row goes
    // out as FE FF, the order returnParaData_Slot reads.
    const quint32 bits = quint32(value);
    for (int i = 0; i < *byteCount; ++i)
        valueBuffer[i] = quint8(bits >> (8 * i));
    return true;
}

// Each way out of data_set_Slot has to pass through here, otherwise the table stays locked against
// editing.
void CParaTable_Kst::restoreEditing()
{
    p_tableWidget->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

// Writes one row in four steps: convert the entry, write it, have the register read again, then
// compare the bytes. A failed step shows a message and ends the sequence. The receivers get
// pointers to a local result and to valueBuffer, and the result is examined as soon as each emit
// returns, so direct connections are required.
void CParaTable_Kst::data_set_Slot()
{
    p_tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // When the sender is not one of the Set buttons, or the slot was called without a signal, no
    // row is found and nothing is sent.
    const int row = p_setButton.indexOf(qobject_cast<QPushButton*>(sender()));
    if (row < 0 || sender() == nullptr) {
        restoreEditing();
        return;
    }

    int n = 0;
    if (!convertRow(row, &n)) {
        infoBox(kWriteFailed);
        restoreEditing();
        return;
    }
    const short address = paraConfig.at(row).address;

    // Preset to the no-link code, so a signal nobody handles is reported as a missing device.
    int result = REG_RESULT_NO_LINK;
    emit WriteSingleRegister_Signal(address, valueBuffer, short(n), &result);
    if (result != REG_RESULT_OK) {
        infoBox(result == REG_RESULT_NO_LINK ? kNoDevice : kWriteFailed);
        restoreEditing();
        return;
    }

    // Set back first; otherwise the OK left by the write would pass for a successful read.
    result = REG_RESULT_NO_LINK;
    emit ReadSingleRegister_Signal(address, short(n), &result);
    if (result != REG_RESULT_OK) {
        infoBox(result == REG_RESULT_NO_LINK ? kNoDevice : kWriteFailed);
        restoreEditing();
        return;
    }

    // Exactly as long as the bytes sent, so the comparison covers the whole value. If the device
    // accepted the write but holds something else, the user is told that the change failed.
    QByteArray readBack(n, '\0');
    emit GetRegisterValue_Signal(address, reinterpret_cast<quint8*>(readBack.data()), short(n));
    const bool same = std::memcmp(readBack.constData(), valueBuffer, size_t(n)) == 0;
    infoBox(same ? QStringLiteral("参数修改成功") : kWriteFailed);
    restoreEditing();
}

// ---- commands ----------------------------------------------------------------------
// These pauses hold the GUI thread on purpose: no other table action may run in between.

void CParaTable_Kst::on_pushButton_save_clicked_SLot()
{
    QThread::msleep(20);
    emit SavePara_Signal();
    QThread::msleep(200);
}

void CParaTable_Kst::on_pushButton_PidEn_clicked_SLot()
{
    QThread::msleep(20);
    // False unlocks and true locks, matching the captions of the two buttons.
    emit PIDPara_Lock(false);
}

void CParaTable_Kst::on_pushButton_PidDis_clicked_SLot()
{
    QThread::msleep(20);
    emit PIDPara_Lock(true);
}

void CParaTable_Kst::on_pushButton_restore_clicked_SLot()
{
    QThread::msleep(20);
    emit RestorePara_Signal();
}

// ---- parameter file ----------------------------------------------------------------

QStringList CParaTable_Kst::rowFields() const
{
    QStringList fields;
    fields.reserve(num);
    for (int r = 0; r < num; ++r) {
        if (paraConfig.at(r).isChoice)
            fields << ParaTableFile::choiceField(p_comboBox[r]->currentIndex());
        else
            fields << rowValueText(r);
    }
    return fields;
}

void CParaTable_Kst::applyRowFields(const QStringList& fields)
{
    for (int r = 0; r < num; ++r) {
        if (paraConfig.at(r).isChoice)
            p_comboBox[r]->setCurrentIndex(ParaTableFile::choiceIndex(fields.at(r)));
        else if (QTableWidgetItem* item = p_tableWidget->item(r, 1))
            item->setText(fields.at(r));
    }
}

void CParaTable_Kst::exportPara_totxt_Slot()
{
    QWidget* parentWidget = dialogParentWidget();
    const QString fileName = QFileDialog::getSaveFileName(
        parentWidget, QStringLiteral("Open File"), QStringLiteral("/Para"),
        QStringLiteral("Text File(*.txt)"));
    if (fileName.isEmpty())
        return;

    if (!ParaTableFile::write(fileName, rowFields())) {
        QMessageBox::warning(parentWidget, tr("错误"), tr("打开文件失败"));
        return;
    }
    QMessageBox::warning(parentWidget, tr("提示"), tr("保存文件成功"));
}

void CParaTable_Kst::importPara_fromtxt_Slot()
{
    QWidget* parentWidget = dialogParentWidget();
    const QString fileName = QFileDialog::getOpenFileName(
        parentWidget, QStringLiteral("Open File"), QDir::currentPath(),
        QStringLiteral("Text File (*.txt)"));
    if (fileName.isEmpty())
        return;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QMessageBox::warning(parentWidget, tr("错误"), tr("打开文件失败"));
        return;
    }
    ParaTableFile::read(file, num, [this](const QStringList& fields) { applyRowFields(fields); });
    file.close();
}
