/*
 * Works out how a CSV statement is laid out from the start of its bytes. detectCsvLayout() decodes
 * the text, lets findTable() choose the separator and row width, finds the first data row, then
 * turns the rows into columns and judges each by what most of its cells hold. Date comes first,
 * since it is kept out of the amounts and texts; amounts and texts are then chosen by column name
 * where possible, by content otherwise. What can't be settled is left unset for isComplete() to
 * notice. csvLayoutKey() reduces the result to a short key that files of the same shape share.
 */
#include "csv_layout.h"

#include "csv_records.h"
#include "statement_amount.h"

#include <QCryptographicHash>
#include <algorithm>
#include <array>

namespace {

// Rows past these, and bytes past these, are not needed to tell the layout.
constexpr int rowsLooked = 50;
constexpr qsizetype bytesLooked = 64 * 1024;

const std::array<QChar, 4> separators = {u';', u'\t', u'|', u','};

// Lower case without accents, for matching column names.
QString plainName(const QString& name) {
    // Decomposing splits "é" into "e" and an accent mark, so "Débit" compares as "debit".
    const QString decomposed = name.normalized(QString::NormalizationForm_D).toLower();
    QString plain;
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    return plain.simplified();
}

int columnNamed(const QStringList& names, const QStringList& keywords, const QList<int>& among) {
    // Keywords are the outer loop, so their order is the priority: an earlier keyword in the last
    // column wins over a later keyword in the first. The keyword may be anywhere in the name, and
    // must itself be written in lower case without accents.
    for (const QString& keyword : keywords)
        for (const int column : among)
            if (column < names.size() && plainName(names[column]).contains(keyword))
                return column;
    return -1;
}

struct Table {
    QChar separator;
    // Title lines and other records of a different width are kept here; readers compare with width
    // before they index the fields.
    QList<CsvRecord> records; // the records of the head
    int width = 0;            // the field count most records have
};

std::optional<QDate> anyDate(QStringView text) {
    // Callers ask only whether some format reads the text, so it doesn't matter here that
    // 03/11/2026 fits both day-first and month-first.
    for (const QString& format : csvDateFormats())
        if (auto date = parseCsvDate(text, format))
            return date;
    return std::nullopt;
}

bool isAmount(const QString& text) {
    // The decimal separator isn't known yet at this stage, so either one will do.
    return parseStatementAmount(text, u',') || parseStatementAmount(text, u'.');
}

// A row, not a heading: one field is a date and another an amount.
bool isDataRow(const CsvRecord& record) {
    qsizetype dates = 0;
    qsizetype amounts = 0;
    for (const QString& field : record.fields) {
        // The date test comes first, so a field that reads as a date is never counted as the row's
        // amount.
        if (anyDate(field))
            ++dates;
        else if (!field.trimmed().isEmpty() && isAmount(field))
            ++amounts;
    }
    return dates > 0 && amounts > 0;
}

// The separator that splits the most records into rows (a date and an amount in fields of their own)
// of one width of two fields or more, or when none does, the most records into one such width;
// ties go to the earlier of ";", tab, "|", ",". A decimal comma splits rows consistently too, but
// never into a field that holds a date.
std::optional<Table> findTable(QStringView text) {
    std::optional<Table> best;
    std::pair<int, int> bestScore{0, 0};
    // For "03/11/2026;CB SHELL;-45,00", ";" gives three fields with a date and an amount, so one
    // row. "," gives two fields, "03/11/2026;CB SHELL;-45" and "00", and neither is a date on its
    // own, so no row.
    for (const QChar separator : separators) {
        QList<CsvRecord> records = splitCsv(text, separator, false);
        // Twice the rows looked at, which leaves room for title lines and records of another width
        // before and among them.
        if (records.size() > rowsLooked * 2)
            records.resize(rowsLooked * 2);
        QHash<int, int> widths;
        for (const CsvRecord& record : records)
            ++widths[int(record.fields.size())];
        int width = 0;
        int count = 0;
        // The commonest width of two or more wins, and the wider one on a tie. The tie rule
        // matters because a QHash has no fixed order, and without it the same file could give
        // different widths.
        for (auto it = widths.cbegin(); it != widths.cend(); ++it)
            if (it.key() >= 2 && (it.value() > count || (it.value() == count && it.key() > width))) {
                width = it.key();
                count = it.value();
            }
        const int rows = int(std::count_if(records.cbegin(), records.cend(), [&](const CsvRecord& record) {
            return record.fields.size() == width && isDataRow(record);
        }));
        // Pairs compare rows first and count second. The comparison is strict, so a tie keeps the
        // earlier separator, and one that never yields two fields scores (0, 0) and can't be
        // chosen.
        if (std::pair(rows, count) > bestScore) {
            bestScore = {rows, count};
            best = Table{separator, records, width};
        }
    }
    return best;
}

struct Column {
    QStringList values; // trimmed, one per row
    bool allFilled() const {
        return std::none_of(values.cbegin(), values.cend(), [](const QString& v) { return v.isEmpty(); });
    }
    QChar decimal() const {
        QStringList filled;
        // Blank cells say nothing about the separator, so only filled ones are passed on; comma is
        // assumed when they don't decide.
        for (const QString& value : values)
            if (!value.isEmpty())
                filled.append(value);
        return detectDecimalSeparator(filled).value_or(u',');
    }
    // Most filled values (more than half) are amounts: a column with a bad amount is still the
    // amount column, and readCsv() names the line of the bad one.
    bool numeric() const {
        const QChar separator = decimal();
        return mostly(
            [&](const QString& value) { return parseStatementAmount(value, separator).has_value(); });
    }
    template <typename Reads> int reading(Reads reads) const {
        // Blank cells are left out of this count and so out of filled() too, which lets a sparse
        // debit column be judged on its filled cells alone.
        return int(std::count_if(values.cbegin(), values.cend(),
                                 [&](const QString& value) { return !value.isEmpty() && reads(value); }));
    }
    int filled() const {
        return reading([](const QString&) { return true; });
    }
    // Strictly more than half: 3 of 6 isn't enough, 4 of 6 is. A wholly blank column gives 0 > 0,
    // so it is neither numeric nor a date column and ends up among the texts.
    template <typename Reads> bool mostly(Reads reads) const { return reading(reads) * 2 > filled(); }
    bool nonZero(int row) const {
        const auto amount = parseStatementAmount(values[row], decimal());
        return amount && *amount != 0;
    }
    bool allNegative() const {
        const QChar separator = decimal();
        return std::all_of(values.cbegin(), values.cend(), [&](const QString& v) {
            const auto amount = parseStatementAmount(v, separator);
            // Zeros and cells that aren't amounts don't count against the column, so a blank
            // column passes as well.
            return !amount || *amount <= 0;
        });
    }
    qsizetype textLength() const {
        qsizetype length = 0;
        for (const QString& value : values)
            length += value.size();
        return length;
    }
};

// Debit and credit columns: each row fills at most one of them (an empty cell or zero is unfilled).
bool complement(const Column& a, const Column& b) {
    bool aUsed = false;
    bool bUsed = false;
    for (int row = 0; row < a.values.size(); ++row) {
        const bool inA = a.nonZero(row);
        const bool inB = b.nonZero(row);
        // One row with both filled is enough to refuse the pair: 45 beside 955 looks like an
        // amount and a balance, while 45 beside 0 fits debit and credit.
        if (inA && inB)
            return false;
        aUsed |= inA;
        bUsed |= inB;
    }
    // Each side must be used at least once, or a column of zeros would pair with any other.
    return aUsed && bUsed;
}

// Tries, in this order: a named debit and credit pair, a named amount, two columns that are never
// filled together, then the first column with no blank cell. Each success returns, so either the
// pair or the single amount is set, not both. If nothing fits, all three stay as they were.
void chooseAmounts(CsvLayout& layout, const QList<Column>& columns, const QList<int>& numeric) {
    const QStringList& names = layout.columns;
    const QList<int> others = [&] {
        QList<int> kept;
        // Balance columns are dropped by name before any choice, because a running balance is
        // numeric and often filled on every row, which would make it pass for the amount.
        for (const int column : numeric)
            if (columnNamed(names, {QStringLiteral("solde"), QStringLiteral("balance")}, {column}) < 0)
                kept.append(column);
        return kept;
    }();
    const int debit =
        columnNamed(names,
                    {QStringLiteral("debit"), QStringLiteral("depense"), QStringLiteral("sortie"),
                     QStringLiteral("retrait"), QStringLiteral("withdrawal")},
                    others);
    const int credit =
        columnNamed(names,
                    {QStringLiteral("credit"), QStringLiteral("recette"), QStringLiteral("entree"),
                     QStringLiteral("versement"), QStringLiteral("deposit")},
                    others);
    // A single column titled "Débit/Crédit" answers to both lists of names; it isn't a pair, so
    // the search goes on.
    if (debit >= 0 && credit >= 0 && debit != credit) {
        layout.debitColumn = debit;
        layout.creditColumn = credit;
        return;
    }
    const int named = columnNamed(
        names, {QStringLiteral("montant"), QStringLiteral("amount"), QStringLiteral("somme")}, others);
    if (named >= 0) {
        layout.amountColumn = named;
        return;
    }
    for (qsizetype i = 0; i < others.size(); ++i)
        for (qsizetype j = i + 1; j < others.size(); ++j)
            if (complement(columns[others[i]], columns[others[j]])) {
                // The left column is taken as the debit unless the signs say otherwise. With
                // 1200,00 on the left and -45,00 on the right, only the right one has no positive
                // value, so it becomes the debit.
                const bool secondIsDebit =
                    columns[others[j]].allNegative() && !columns[others[i]].allNegative();
                layout.debitColumn = secondIsDebit ? others[j] : others[i];
                layout.creditColumn = secondIsDebit ? others[i] : others[j];
                return;
            }
    for (const int column : others)
        if (columns[column].allFilled()) {
            layout.amountColumn = column;
            return;
        }
}

void chooseTexts(CsvLayout& layout, const QList<Column>& columns, const QList<int>& texts) {
    layout.labelColumn =
        columnNamed(layout.columns,
                    {QStringLiteral("libelle"), QStringLiteral("label"), QStringLiteral("description"),
                     QStringLiteral("beneficiaire"), QStringLiteral("payee"), QStringLiteral("tiers"),
                     QStringLiteral("intitule"), QStringLiteral("operation"), QStringLiteral("nature")},
                    texts);
    // No known name, so the column with the most text in total is taken. Starting from 0 means
    // blank columns are never picked.
    if (layout.labelColumn < 0) {
        qsizetype longest = 0;
        for (const int column : texts)
            if (columns[column].textLength() > longest) {
                longest = columns[column].textLength();
                layout.labelColumn = column;
            }
    }
    QList<int> rest = texts;
    // The label column can't serve as memo too, even if its name also contains a word such as
    // "detail".
    rest.removeAll(layout.labelColumn);
    layout.memoColumn =
        columnNamed(layout.columns,
                    {QStringLiteral("memo"), QStringLiteral("note"), QStringLiteral("observation"),
                     QStringLiteral("commentaire"), QStringLiteral("detail"), QStringLiteral("information"),
                     QStringLiteral("complement")},
                    rest);
}

} // namespace

bool CsvLayout::isComplete() const {
    // A debit column without its credit column, or the reverse, isn't enough. The format is tested
    // as well because a date column can be found while its format is still ambiguous.
    return dateColumn >= 0 && !dateFormat.isEmpty() && labelColumn >= 0 &&
           (amountColumn >= 0 || (debitColumn >= 0 && creditColumn >= 0));
}

QStringList csvDateFormats() {
    // The order is relied on: CsvMapping uses positions in this list as choice indexes, and
    // detectCsvLayout() matches its counts to it by position.
    return {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy"),
            QStringLiteral("MM/dd/yyyy")};
}

std::optional<QDate> parseCsvDate(QStringView text, const QString& format) {
    // Qt's "d" and "M" read one or two digits.
    QString lenient = format;
    // "dd/MM/yyyy" becomes "d/M/yyyy", which accepts both "3/11/2026" and "03/11/2026".
    lenient.replace(QStringLiteral("dd"), QStringLiteral("d"))
        .replace(QStringLiteral("MM"), QStringLiteral("M"));
    const QDate date = QDate::fromString(text.trimmed().toString(), lenient);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

CsvLayout detectCsvLayout(QByteArrayView head) {
    head = head.first(std::min(head.size(), bytesLooked));
    CsvLayout layout;
    layout.encoding = detectTextEncoding(head);
    const QString text = decodeText(head, layout.encoding);
    const std::optional<Table> table = findTable(text);
    // Only the encoding is known at this point. The empty column list tells CsvMapping to build
    // the columns itself.
    if (!table)
        return layout;
    layout.separator = table->separator;
    const QList<CsvRecord>& records = table->records;
    const auto fits = [&](const CsvRecord& record) { return record.fields.size() == table->width; };

    qsizetype first = 0;
    // Skips title lines and headings until a record has the table's width and holds both a date
    // and an amount.
    while (first < records.size() && !(fits(records[first]) && isDataRow(records[first])))
        ++first;
    // Only the record directly above the first data row can give the names, and only if it has the
    // table's width; otherwise the columns are numbered from 1.
    const bool named = first > 0 && fits(records[first - 1]);
    for (int column = 0; column < table->width; ++column)
        layout.columns.append(named ? records[first - 1].fields[column].trimmed()
                                    : QStringLiteral("Colonne %1").arg(column + 1));
    // A file with headings but no data row keeps its separator and column names, and there are no
    // values to judge the columns by.
    if (first == records.size())
        return layout;
    layout.headerRows = int(first);

    QList<CsvRecord> rows;
    // Only the width is asked for here, not a date and an amount, so a row with a bad amount still
    // counts when the columns are judged.
    for (qsizetype i = first; i < records.size() && rows.size() < rowsLooked; ++i)
        if (fits(records[i]))
            rows.append(records[i]);
    // The head may end inside its last line.
    const bool cut = !text.endsWith(u'\n') && !text.endsWith(u'\r');
    // Comparing line numbers makes sure the row dropped is the head's last record, and a lone row
    // is kept. A complete file without a final line break loses its last row for detection only.
    if (cut && rows.size() > 1 && rows.back().line == records.back().line)
        rows.removeLast();

    QList<Column> columns(table->width);
    for (const CsvRecord& row : rows)
        for (int column = 0; column < table->width; ++column)
            columns[column].values.append(row.fields[column].trimmed());

    // The first column where a format reads the dates of most rows; the formats that read as many.
    for (int column = 0; column < table->width && layout.dateColumn < 0; ++column) {
        QList<int> read;
        // One count per format, at the format's position in csvDateFormats().
        for (const QString& format : csvDateFormats())
            read.append(columns[column].reading(
                [&](const QString& value) { return parseCsvDate(value, format).has_value(); }));
        const int most = *std::max_element(read.cbegin(), read.cend());
        // Blank cells count in the total here, unlike in mostly(): with 10 rows, 5 dates are too
        // few and 6 are enough.
        if (most * 2 <= columns[column].values.size())
            continue;
        layout.dateColumn = column;
        for (qsizetype format = 0; format < read.size(); ++format)
            if (read[format] == most)
                layout.dateFormats.append(csvDateFormats()[format]);
    }
    // If all dates are like 03/11/2026, day-first and month-first read equally many, both are
    // listed and the format stays open. A single 25/12/2026 leaves day-first alone in front.
    if (layout.dateFormats.size() == 1)
        layout.dateFormat = layout.dateFormats.front();

    QList<int> numeric;
    QList<int> texts;
    for (int column = 0; column < table->width; ++column) {
        if (column == layout.dateColumn)
            continue;
        const Column& values = columns[column];
        // A second date column, such as a value date, is neither an amount nor a label, so it goes
        // in neither list.
        if (values.mostly([](const QString& value) { return anyDate(value).has_value(); }))
            continue;
        (values.numeric() ? numeric : texts).append(column);
    }
    chooseAmounts(layout, columns, numeric);
    chooseTexts(layout, columns, texts);

    QStringList amounts;
    for (const int column : {layout.amountColumn, layout.debitColumn, layout.creditColumn})
        if (column >= 0)
            amounts += columns[column].values;
    // The cells of the chosen columns decide together. If they don't, as with whole numbers, a
    // comma-separated file is taken to use the point, since the comma already splits its fields,
    // and other files the comma.
    layout.decimalComma =
        detectDecimalSeparator(amounts).value_or(layout.separator == u',' ? u'.' : u',') == u',';
    return layout;
}

QString csvLayoutKey(QByteArrayView head) {
    const CsvLayout layout = detectCsvLayout(head);
    QString identity = QString(layout.separator);
    // Rows are never part of the identity, so two exports with the same headings share a key
    // whatever they contain. Without header rows only the separator and the number of columns tell
    // layouts apart.
    if (layout.headerRows > 0)
        identity += u'\n' + layout.columns.join(u'\x1f');
    else
        identity += QString::number(layout.columns.size());
    // 32 hex digits are the first half of the SHA-256 digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}
