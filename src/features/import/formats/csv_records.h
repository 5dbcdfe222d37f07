#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

struct CsvRecord {
    int line = 0; // 1-based line where the record starts
    QStringList fields;
};

// The records of `text` as RFC 4180 writes them: fields between `separator`s; a field that starts
// with a double quote runs to the matching quote and may hold separators, line breaks and doubled
// quotes (""). Lines end with CRLF, LF or CR; blank lines are left out. A quote inside an unquoted
// field is an ordinary character.
// An unclosed quote throws StatementError naming the line where the field starts, unless `whole` is
// false: `text` is then the head of a file and a record cut by its end is left out.
QList<CsvRecord> splitCsv(QStringView text, QChar separator, bool whole = true);
