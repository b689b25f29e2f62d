#pragma once
// One row of the parameter table as the caller describes it, and the ways a row's
// register bytes are shown and entered.

#include <QtGlobal>

// How a row's register bytes are shown, entered and how many bytes a write sends.
enum VALUE_TYPE {
    VALUE_TYPE_INT8 = 1,     // 1 byte, signed decimal
    VALUE_TYPE_INT16 = 2,    // 2 bytes, signed decimal
    VALUE_TYPE_INT32 = 3,    // 4 bytes, signed decimal
    VALUE_TYPE_PERCENT = 4,  // 2 bytes, fixed point where 16384 is 100
    VALUE_TYPE_SN = 5,       // 8 bytes, the serial-number text
    VALUE_TYPE_DATE = 6      // 4 bytes, year-month-day packed in the first two
};

// Fixed-layout record filled by the caller and copied by the table; texts are UTF-8.
struct STRUCT_PARAMETER_TABLE
{
    char nameCn[100];    // row name in Chinese
    char nameEn[100];    // row name in English
    bool isChoice;       // the register holds a 0-based index into the choice texts
    char choicesCn[200]; // Chinese choice texts separated by "&"
    char choicesEn[200]; // English choice texts separated by "&"
    bool writable;       // the row has a set button and may be written
    qint16 address;      // byte address of the register in the device's image
    qint32 valueType;    // a VALUE_TYPE, or anything else for a row shown as nothing
};
