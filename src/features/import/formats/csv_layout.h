#pragma once

#include "statement_text.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// How a CSV statement is laid out: what the mapping step shows and the user may correct, and what
// readCsv() follows. Columns are 0-based; -1 is "none".
struct CsvLayout {
    QChar separator = u';';
    bool decimalComma = true;
    TextEncoding encoding = TextEncoding::Utf8;
    // Records before the first row: the column names and whatever the bank writes above them (blank
    // lines do not count).
    int headerRows = 0;
    // A format of csvDateFormats(); empty when the dates read both day first and month first.
    QString dateFormat;
    // The formats of csvDateFormats() that read the most dates of the detected column.
    QStringList dateFormats;
    int dateColumn = -1;
    int labelColumn = -1;
    int amountColumn = -1; // a signed amount; -1 when the file has debit and credit columns
    int debitColumn = -1;  // money out, with or without a minus sign
    int creditColumn = -1; // money in
    int memoColumn = -1;   // optional
    // The column names of the header row, or "Colonne 1", "Colonne 2", … when there is none; empty
    // when the file holds no table.
    QStringList columns;

    // Enough to read rows: a date column and its format, a label column, and an amount column or
    // both a debit and a credit column.
    bool isComplete() const;
};

// The date formats a CSV statement may use, as Qt writes them: dd/MM/yyyy, yyyy-MM-dd, dd.MM.yyyy,
// MM/dd/yyyy. Days and months may also have a single digit.
QStringList csvDateFormats();

// The layout of a CSV statement from the start of the file (its first 64 KiB are looked at; a last
// line without its line break may be cut and is left out): the encoding (UTF-8 when valid, else
// Windows-1252), the separator among ";", tab, "|" and ",", the header rows, the date, label, amount
// or debit and credit, and memo columns (by their names, else by their content; a column is the
// date or an amount column when most of its rows read so, and readCsv() names the others), the
// decimal separator and the date format. What cannot be told is left at -1 or empty for the user
// to choose.
CsvLayout detectCsvLayout(QByteArrayView head);

// The same text for every file of one layout (the separator and the column names, not the lines the
// bank writes above them), so that a mapping the user corrected can be remembered for the next file.
QString csvLayoutKey(QByteArrayView head);

// `text` read with `format`, one of csvDateFormats(); nothing when it is not such a date.
std::optional<QDate> parseCsvDate(QStringView text, const QString& format);
