#pragma once

#include "statement.h"

#include <QByteArrayView>

// Which of the two first numbers of a QIF date is the day ("31/12'24" or "12/31'24").
enum class QifDateOrder { DayFirst, MonthFirst };

struct QifScan {
    // Every date of the file reads both day first and month first: the user must say which.
    bool ambiguous = false;
    // The order that reads every date (DayFirst when both do, or when the file has only dates such
    // as 2024-12-31).
    QifDateOrder order = QifDateOrder::DayFirst;
};

// The date order of a QIF file, after the checks readQif() makes of its structure (its errors are
// the same).
QifScan scanQif(QByteArrayView data);

// The transactions of a QIF file of a bank, cash, card or other asset or liability account
// (!Type:Bank, Cash, CCard, Oth A, Oth L), in the file's order. Records end with "^"; D is the date
// (12/31/2024, 31/12'24, 2024-12-31, " 1/ 2/24", …: a two-digit year after an apostrophe is in the
// 2000s, after another separator in 1980–2079), T or U the amount (either decimal separator, the file
// deciding), P the payee, M the memo, L the category; other fields are ignored, as are the lists of
// categories, classes and memorised transactions. The account is the name of the last !Account
// block. UTF-8 when valid, else Windows-1252.
// Throws StatementError naming the line for what cannot be read, an investment account, a record cut
// by the end of the file, transactions of several accounts or a file without any.
Statement readQif(QByteArrayView data, QifDateOrder order);
