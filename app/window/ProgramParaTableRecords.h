#pragma once
// The parameter table as the program sets it up: 18 rows of which only row 0, the drive
// ID, is configured; no restore button; unlock, lock, export and import; and its sizes at
// each resize of the main window. Used by the main window and by the table's tests; needs
// the base library and the proportional resizer only.

#include "STRUCT_PARAMETER_TABLE.h"

class CParaTable_Kst;

namespace ProgramParaTableRecords {

constexpr int kRowCount = 18;
constexpr bool kShowRestore = false;
constexpr bool kAdvanced = true;

// Row 0: "ID", a writable signed 8-bit value at register 2.
STRUCT_PARAMETER_TABLE idRow();

// Gives a table built with the sizes above its one configured row.
void configure(CParaTable_Kst* table);

// The sizes of a window resize, given at the window's built size and scaled by its
// factors: columns 0 to 2 get their widths, as far as the header's stretch and content
// modes let them; every row gets its height, free of the header's minimum. Nothing
// while the table has no widget.
void applyResize(CParaTable_Kst* table, double sx, double sy);

} // namespace ProgramParaTableRecords
