#pragma once
// Row records and a window holding a table, as the program builds them.

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>
#include <memory>

#include "CParaTable_Kst.h"
#include "ProgramParaTableRecords.h"

inline STRUCT_PARAMETER_TABLE makeRow(const char* nameCn, const char* nameEn, int valueType,
                                      int address, bool writable, bool isChoice = false,
                                      const char* choicesCn = "", const char* choicesEn = "")
{
    STRUCT_PARAMETER_TABLE r;
    std::memset(&r, 0, sizeof r);
    qstrncpy(r.nameCn, nameCn, sizeof r.nameCn);
    qstrncpy(r.nameEn, nameEn, sizeof r.nameEn);
    qstrncpy(r.choicesCn, choicesCn, sizeof r.choicesCn);
    qstrncpy(r.choicesEn, choicesEn, sizeof r.choicesEn);
    r.isChoice = isChoice;
    r.writable = writable;
    r.address = qint16(address);
    r.valueType = valueType;
    return r;
}

// The program's drive-ID row.
inline STRUCT_PARAMETER_TABLE idRow()
{
    return ProgramParaTableRecords::idRow();
}

// A window with a frame in it and a table built into the frame.
struct TableWindow
{
    explicit TableWindow(int rows, bool showRestore = false, bool advanced = true)
    {
        window.reset(new QWidget());
        frame = new QFrame(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(frame);
        table = new CParaTable_Kst(window.get(), frame, rows, showRestore, advanced);
    }

    // The program's table: 18 rows, no restore button, advanced, row 0 the drive ID.
    static TableWindow* program()
    {
        auto* w = new TableWindow(ProgramParaTableRecords::kRowCount,
                                  ProgramParaTableRecords::kShowRestore,
                                  ProgramParaTableRecords::kAdvanced);
        ProgramParaTableRecords::configure(w->table);
        w->table->show(LANGUAGE_CHINESE);
        return w;
    }

    std::unique_ptr<QWidget> window;
    QFrame* frame = nullptr;
    CParaTable_Kst* table = nullptr;
};
