/*
 * Cuts CSV text into records in one pass over the characters. A field grows until a separator or a
 * line break ends it, and endRecord() then moves the finished record into the list. The position
 * and the line number advance together through skipLineBreak(), inside quotes too, so the line
 * stored in each record matches the file.
 */
#include "csv_records.h"

#include "statement.h"

QList<CsvRecord> splitCsv(QStringView text, QChar separator, bool whole) {
    QList<CsvRecord> records;
    CsvRecord record;
    QString field;
    int line = 1;
    qsizetype i = 0;
    const qsizetype size = text.size();

    const auto endOfLine = [&](qsizetype at) { return text[at] == u'\n' || text[at] == u'\r'; };
    // Steps over the line break at `i`, CRLF counting once.
    const auto skipLineBreak = [&] {
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        ++i;
        ++line;
    };
    const auto endRecord = [&] {
        record.fields.append(field);
        field.clear();
        // A blank line produces a single empty field and is dropped here, while a line holding
        // just ";" produces two and is kept.
        if (record.fields.size() > 1 || !record.fields.front().isEmpty())
            records.append(record);
        record = CsvRecord{};
    };

    while (i < size) {
        // While nothing has been collected the record takes the current line; after that it keeps
        // its first line even if a quoted field spans several.
        if (record.fields.isEmpty() && field.isEmpty())
            record.line = line;
        if (text[i] == u'"' && field.isEmpty()) {
            const int quoteLine = line;
            ++i;
            bool closed = false;
            while (i < size) {
                if (text[i] == u'"') {
                    // A doubled quote adds one quote and stays inside the field: "a""b" between
                    // separators reads as a"b.
                    if (i + 1 < size && text[i + 1] == u'"') {
                        field.append(u'"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (endOfLine(i)) {
                    const bool crlf = text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n';
                    // A CRLF inside quotes is stored as a single LF; a lone CR or LF is kept as it
                    // is.
                    field.append(crlf ? QStringLiteral("\n") : QString(text[i]));
                    skipLineBreak();
                    continue;
                }
                field.append(text[i++]);
            }
            if (!closed) {
                if (!whole)
                    return records;
                throw StatementError(quoteLine, QStringLiteral("guillemet ouvert jamais fermé"));
            }
            // Whatever follows the closing quote up to the separator stays part of the field.
            while (i < size && text[i] != separator && !endOfLine(i))
                field.append(text[i++]);
            continue;
        }
        if (text[i] == separator) {
            record.fields.append(field);
            field.clear();
            ++i;
            continue;
        }
        if (endOfLine(i)) {
            skipLineBreak();
            endRecord();
            continue;
        }
        field.append(text[i++]);
    }
    // The last record may end without a line break.
    if (!field.isEmpty() || !record.fields.isEmpty())
        endRecord();
    return records;
}
