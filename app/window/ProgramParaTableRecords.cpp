#include "ProgramParaTableRecords.h"

#include "CParaTable_Kst.h"

#include <cstring>

STRUCT_PARAMETER_TABLE ProgramParaTableRecords::idRow()
{
    STRUCT_PARAMETER_TABLE r;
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
