/*
 * Turns the bytes of a CSV file into a Statement by following a CsvLayout. The text is decoded and
 * cut into records by splitCsv(), then the loop starts after the header records and builds one row
 * from each record that is not blank. The first cell that cannot be read ends the import with a
 * StatementError, so a caller gets a whole statement or none.
 */
#include "csv_reader.h"

#include "csv_records.h"
#include "statement_amount.h"

#include <algorithm>

namespace {

QString quoted(const QString& text) {
    return QStringLiteral("« %1 »").arg(text);
}

double readAmount(const CsvRecord& record, const QString& cell, QChar decimal) {
    const auto amount = parseStatementAmount(cell, decimal);
    if (!amount)
        throw StatementError(record.line, QStringLiteral("montant illisible %1").arg(quoted(cell.trimmed())));
    return *amount;
}

} // namespace

Statement readCsv(QByteArrayView data, const CsvLayout& layout) {
    if (!layout.isComplete())
        throw StatementError(QStringLiteral(
            "Indiquez les colonnes de la date, du libellé et du montant (ou du débit et du crédit), et le "
            "format des dates."));
    // The layout's encoding was told from the head of the file: a byte further down that is not
    // UTF-8 makes it Windows-1252.
    const TextEncoding encoding =
        layout.encoding == TextEncoding::Utf8 ? detectTextEncoding(data) : TextEncoding::Windows1252;
    const QList<CsvRecord> records = splitCsv(decodeText(data, encoding), layout.separator);
    const QChar decimal = layout.decimalComma ? u',' : u'.';
    // One more than the highest column in use: date 0, label 2, amount 3 and the others at -1 give
    // 4. Longer records pass, and their extra fields are ignored.
    const int needed = std::max({layout.dateColumn, layout.labelColumn, layout.amountColumn,
                                 layout.debitColumn, layout.creditColumn, layout.memoColumn}) +
                       1;

    Statement statement;
    StatementRowIds ids;
    // headerRows can index the records directly because splitCsv() has already dropped the blank
    // lines, which the layout does not count either.
    for (qsizetype i = layout.headerRows; i < records.size(); ++i) {
        const CsvRecord& record = records[i];
        const auto cell = [&](int column) {
            // A column of -1 reads as an empty string, so a layout without a memo column needs no
            // special case.
            return column >= 0 && column < record.fields.size() ? record.fields[column].trimmed() : QString();
        };
        // This catches records such as ";;;", and must come before the width check, which would
        // refuse a short one.
        if (std::all_of(record.fields.cbegin(), record.fields.cend(),
                        [](const QString& field) { return field.trimmed().isEmpty(); }))
            continue;
        if (record.fields.size() < needed)
            throw StatementError(
                record.line,
                QStringLiteral("%1 colonnes au lieu de %2").arg(record.fields.size()).arg(needed));
        StatementRow row;
        row.line = record.line;
        const auto date = parseCsvDate(cell(layout.dateColumn), layout.dateFormat);
        if (!date)
            throw StatementError(record.line,
                                 QStringLiteral("date illisible %1").arg(quoted(cell(layout.dateColumn))));
        row.date = *date;
        if (layout.amountColumn >= 0) {
            row.amount = readAmount(record, cell(layout.amountColumn), decimal);
        } else {
            const QString debit = cell(layout.debitColumn);
            const QString credit = cell(layout.creditColumn);
            if (debit.isEmpty() && credit.isEmpty())
                throw StatementError(record.line, QStringLiteral("ni débit ni crédit"));
            // The sign written in the file is dropped, so a debit of "12,50" or "-12,50" gives
            // -12.5 either way. A row with both cells filled gets credit minus debit.
            const double out = debit.isEmpty() ? 0 : std::abs(readAmount(record, debit, decimal));
            const double in = credit.isEmpty() ? 0 : std::abs(readAmount(record, credit, decimal));
            row.amount = in - out;
        }
        row.label = cell(layout.labelColumn);
        row.memo = cell(layout.memoColumn);
        if (row.label.isEmpty())
            std::swap(row.label, row.memo);
        // The identity is computed from the date, amount and label, so this has to follow the swap
        // above.
        row.importId = ids.next(row);
        statement.rows.append(row);
    }
    if (statement.rows.isEmpty())
        throw StatementError(QStringLiteral("Ce fichier ne contient aucune opération."));
    return statement;
}
