#pragma once
// Editor for a drive's parameter registers: builds its buttons and a three-column table
// into a frame the caller supplies and talks to the device only through its signals.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

#include "LanguageSet.h"
#include "STRUCT_PARAMETER_TABLE.h"
#include "kestro_global.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

class BASECLASS_KESTRO_EXPORT CParaTable_Kst : public QObject
{
    Q_OBJECT
public:
    CParaTable_Kst(QObject* parent, QFrame* frame, int num, bool showRestore, bool advanced);
    ~CParaTable_Kst() override;

    bool set_para_config(int row, STRUCT_PARAMETER_TABLE* config);
    void show(LANGUAGE_SET language);
    void set_language(LANGUAGE_SET language);
    void set_stretch_factor(double widthFactor, double heightFactor);

    QObject* dialogParent;
    // Plain pointer that keeps its old value after the frame is destroyed; m_frameGuard turns null
    // at that moment, so test the guard before using the frame.
    QFrame* frame;
    QObject* p_owner = nullptr;
    qint16 num;
    bool advanced;

    QVBoxLayout* mainLayout;
    QHBoxLayout* buttonLayout;
    QHBoxLayout* fileButtonLayout = nullptr;
    QPushButton* pushButton_read;
    QPushButton* pushButton_save;
    QPushButton* pushButton_restore;
    QPushButton* pushButton_PidEn = nullptr;
    QPushButton* pushButton_PidDis = nullptr;
    QPushButton* pushButton_export = nullptr;
    QPushButton* pushButton_import = nullptr;
    QTableWidget* p_tableWidget;

    QVector<STRUCT_PARAMETER_TABLE> paraConfig;
    QVector<qint16> addressArray;
    // These vectors hold bare pointers and delete nothing themselves; the widgets' lifetime rests
    // with their Qt parents.
    QVector<QComboBox*> p_comboBox;
    QVector<QPushButton*> p_setButton;
    // Eight bytes fit the widest row type, VALUE_TYPE_SN; a wider type would need a larger buffer.
    quint8 valueBuffer[8] = {};
    QString str_SN;

signals:
    void readParaRequest_Signal(short num, qint16* addressArray);
    void WriteSingleRegister_Signal(short add, quint8* data_pointer, short length, int* result);
    // The answer travels through result, so the emitter can use it right after emit only if the
    // connected slot has already run, as with a direct or blocking connection. A queued slot would
    // write later, when a local variable may be gone.
    void ReadSingleRegister_Signal(short add, short length, int* result);
    void GetRegisterValue_Signal(short add, quint8* data_pointer, short length);
    void SavePara_Signal();
    void PIDPara_Lock(bool lock);
    void readPara(bool* p_result);
    void RestorePara_Signal();

public slots:
    void data_set_Slot();
    void on_pushButton_read_clicked_SLot();
    void on_pushButton_save_clicked_SLot();
    void returnParaData_Slot(short num, quint8** data_pointer);
    void exportPara_totxt_Slot();
    void importPara_fromtxt_Slot();
    void mySysParaShow(signed char val);
    void on_pushButton_PidEn_clicked_SLot();
    void on_pushButton_PidDis_clicked_SLot();
    void clear_ParaData_Slot(short num);
    void update_StringSN(QString para_str_SN);
    void deleteShow();
    void on_pushButton_restore_clicked_SLot();

private:
    QWidget* dialogParentWidget() const;
    bool convertRow(int row, int* byteCount);
    void restoreEditing();
    QString rowValueText(int row) const;
    // The rows' fields of the parameter file, and the cells set from them.
    QStringList rowFields() const;
    void applyRowFields(const QStringList& fields);

    // The frame may go before the table does.
    QPointer<QFrame> frameGuard_;
    // Parent of the widgets when no frame was given.
    std::unique_ptr<QWidget> ownerWithoutFrame_;
    bool laidOut_ = false;
};
