/*
 * Streams transactions to a device as CSV: the byte-order mark and headings go first, then each
 * window from the source is written row by row before the next is asked for. rowLine builds the
 * cells, inert neutralises free text, and line quotes the cells and joins them.
 */
#include "transactions_csv.h"

#include <QIODevice>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
const QString separator = QStringLiteral(";");
const QString lineEnd = QStringLiteral("\r\n");

// A spreadsheet runs a cell starting with one of these as a formula (tab and carriage return lead
// into one in some programs): the apostrophe makes it text.
QString inert(const QString& text) {
    static const QString triggers = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && triggers.contains(text.front()))
        return u'\'' + text;
    return text;
}

// Quotes only a cell that holds the separator, a quote or a line break. Inner quotes are doubled:
// a;"b" is written as "a;""b""".
QString quoted(const QString& cell) {
    static const QString needsQuotes = QStringLiteral(";\"\r\n");
    if (std::none_of(cell.cbegin(), cell.cend(), [](QChar c) { return needsQuotes.contains(c); }))
        return cell;
    QString escaped = cell;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// "-1500,00": no grouping and no currency, so the spreadsheet reads a number it can sum.
QString plainNumber(double value) {
    // -0.004 becomes -0.4, which rounds to -0.0; that equals 0.0, so the assignment below drops
    // its sign.
    double cents = std::round(value * 100.0);
    if (cents == 0.0)
        cents = 0.0; // no "-0,00"
    return QString::number(cents / 100.0, 'f', 2).replace(u'.', u',');
}

QString line(const QStringList& cells) {
    QStringList written;
    written.reserve(cells.size());
    for (const QString& cell : cells)
        written << quoted(cell);
    return written.join(separator) + lineEnd;
}

// inert covers only the free texts: an amount may begin with "-" and must stay a number.
QString rowLine(const TransactionRow& row) {
    const Transaction& record = row.record;
    const bool income = record.type() == TransactionType::Income;
    return line({
        record.date().toString(QStringLiteral("dd/MM/yyyy")),
        record.date().toString(QStringLiteral("HH:mm")),
        TransactionTypes::label(record.type()),
        inert(record.category()),
        plainNumber(income ? record.amount() : -record.amount()),
        plainNumber(row.balance),
        record.isImprevu() ? QStringLiteral("oui") : QStringLiteral("non"),
        inert(record.note()),
    });
}
} // namespace

bool writeTransactionsCsv(QIODevice& out, const RowSource& rows, int total, const ExportProgress& progress) {
    out.write("\xEF\xBB\xBF");
    out.write(line({QStringLiteral("Date"), QStringLiteral("Heure"), QStringLiteral("Type"),
                    QStringLiteral("Catégorie"), QStringLiteral("Montant"), QStringLiteral("Solde"),
                    QStringLiteral("Imprévu"), QStringLiteral("Observation")})
                  .toUtf8());
    int done = 0;
    // Only an absent window ends the loop; an empty one just writes nothing.
    while (const std::optional<QList<TransactionRow>> window = rows()) {
        for (const TransactionRow& row : *window) {
            out.write(rowLine(row).toUtf8());
            // Asked after the write, so a stopped file still ends on a whole line.
            if (progress && !progress(++done, total))
                return false;
        }
    }
    return true;
}
