/*
 * Sets up the parameter table's single configured row and resizes the table with the window. Sizes
 * are kept for the built window and multiplied by the present factors at each call.
 */
#include "ProgramParaTableRecords.h"

#include "CParaTable_Kst.h"
#include "ProportionalResizer.h"

#include <QHeaderView>
#include <QTableWidget>

#include <cstring>

namespace {

// Widths of columns 0..2 and the row height at the window's built size.
const int kColumnWidths[3] = {100, 80, 20};
const int kRowHeight = 20;

} // namespace

STRUCT_PARAMETER_TABLE ProgramParaTableRecords::idRow()
{
    STRUCT_PARAMETER_TABLE r;
    // Members not set below stay zero rather than indeterminate.
    std::memset(&r, 0, sizeof r);
    qstrncpy(r.nameCn, "ID", sizeof r.nameCn);
    qstrncpy(r.nameEn, "ID", sizeof r.nameEn);
    r.isChoice = false;
    r.writable = true;
    r.address = 2;
    r.valueType = VALUE_TYPE_INT8;
    return r;
}

void ProgramParaTableRecords::configure(CParaTable_Kst* table)
{
    STRUCT_PARAMETER_TABLE id = idRow();
    table->set_para_config(0, &id);
}

void ProgramParaTableRecords::applyResize(CParaTable_Kst* table, double sx, double sy)
{
    if (!table || !table->p_tableWidget)
        return;
    QTableWidget* t = table->p_tableWidget;
    // This must come before the heights: at factor 0.5 a row wants 10 pixels, which the header's
    // minimum could otherwise hold larger.
    ProportionalResizer::freeSectionSizes(t->verticalHeader());
    for (int c = 0; c < 3; ++c)
        t->setColumnWidth(c, ProportionalResizer::scaled(kColumnWidths[c], sx));
    for (int r = 0; r < t->rowCount(); ++r)
        t->setRowHeight(r, ProportionalResizer::scaled(kRowHeight, sy));
}
