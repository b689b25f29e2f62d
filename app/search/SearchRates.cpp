/*
 * Keeps each rate table as one function-local static, built on first use and shared by all
 * callers, and finds entries by baud rate or by position.
 */
#include "SearchRates.h"

const QVector<SearchRate>& SearchRates::singleSearch()
{
    static const QVector<SearchRate> rates = {
        {921600, 20, 20},
        {115200, 20, 20},
        {57600, 40, 5},
        {19200, 100, 1},
    };
    return rates;
}

const SearchRate* SearchRates::singleSearchRate(int baudRate)
{
    // The pointer leads into the static table, so it outlives the call. A rate not listed, such as
    // 9600, ends at nullptr.
    for (const SearchRate& rate : singleSearch())
        if (rate.baudRate == baudRate)
            return &rate;
    return nullptr;
}

const QVector<SearchRate>& SearchRates::rangeScan()
{
    // 57600 gets 50 ms here, not the single search's 40 ms.
    static const QVector<SearchRate> rates = {
        {19200, 100, 1},
        {57600, 50, 5},
        {115200, 20, 20},
        {921600, 20, 20},
    };
    return rates;
}

const SearchRate* SearchRates::rangeScanRate(int index)
{
    const QVector<SearchRate>& rates = rangeScan();
    // Checked first because at() asserts on a bad index; -1, a combo box without a current entry,
    // gives nullptr.
    return index >= 0 && index < rates.size() ? &rates.at(index) : nullptr;
}

QStringList SearchRates::texts(const QVector<SearchRate>& rates)
{
    QStringList list;
    for (const SearchRate& rate : rates)
        list << QString::number(rate.baudRate);
    return list;
}
