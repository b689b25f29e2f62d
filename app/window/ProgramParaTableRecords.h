#pragma once
// The parameter table as the program sets it up: 18 rows of which only row 0, the drive
// ID, is configured; no restore button; unlock, lock, export and import. Used by the
// main window and by the table's tests; needs the base library only.

#include "STRUCT_PARAMETER_TABLE.h"

class CParaTable_Kst;

class ProgramParaTableRecords
{
public:
    static constexpr int kRowCount = 18;
    static constexpr bool kShowRestore = false;
    static constexpr bool kAdvanced = true;

    // Row 0: "ID", a writable signed 8-bit value at register 2.
    static STRUCT_PARAMETER_TABLE idRow();

    // Gives a table built with the sizes above its one configured row.
    static void configure(CParaTable_Kst* table);
};
