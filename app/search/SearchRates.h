#pragma once
// Baud rates the two search dialogs offer and what each try at a rate sets up: the
// pacer's tick period (slower lines get fewer requests) and the chart's refresh batch.

#include <QStringList>
#include <QVector>

struct SearchRate
{
    int baudRate;
    int pacerPeriodMs;
    int chartBatch;
};

namespace SearchRates {

// Single-drive search: the rates its automatic choice tries, in that order.
const QVector<SearchRate>& singleSearch();
// The entry of singleSearch() for a baud rate; nullptr when it has none.
const SearchRate* singleSearchRate(int baudRate);

// ID-range search, by the index of its baud list (19200 first).
const QVector<SearchRate>& rangeScan();
// The entry of rangeScan() for a list index; nullptr outside the list.
const SearchRate* rangeScanRate(int index);

// The baud rates of a table as list texts, in its order.
QStringList texts(const QVector<SearchRate>& rates);

} // namespace SearchRates
