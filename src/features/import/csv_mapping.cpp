/*
 * Lets the user correct a detected CSV layout and shows at once what the correction does to the
 * first rows. A setter ignores a value that is out of range or unchanged, stores the new one, then
 * reads the head of the file again. Separator, encoding and header rows change the columns
 * themselves, so there readColumns() runs before readSample(); the other settings need the sample
 * only. readSample() ends by emitting changed(), the one signal that refreshes the bound
 * properties.
 */
#include "csv_mapping.h"

#include "formats/csv_reader.h"
#include "formats/csv_records.h"

#include <QLocale>

namespace {
// In the order of separatorChoices(): the index chosen on screen is an index in this list.
const QList<QChar> separators{u';', u',', u'\t', u'|'};
// The rows the step shows.
constexpr int sampleRows = 5;
} // namespace

CsvMapping::CsvMapping(QByteArray head, CsvLayout detected, QObject* parent)
    : QObject(parent)
    , m_head(std::move(head))
    , m_layout(std::move(detected)) {
    // Detection leaves the columns empty when it finds no table, and the user still needs some to
    // choose from.
    if (m_layout.columns.isEmpty())
        readColumns();
    readSample();
}

QStringList CsvMapping::separatorChoices() {
    return {QStringLiteral("Point-virgule (;)"), QStringLiteral("Virgule (,)"), QStringLiteral("Tabulation"),
            QStringLiteral("Barre verticale (|)")};
}

int CsvMapping::separatorIndex() const {
    return int(separators.indexOf(m_layout.separator));
}

void CsvMapping::setSeparatorIndex(int index) {
    if (index < 0 || index >= separators.size() || separators[index] == m_layout.separator)
        return;
    m_layout.separator = separators[index];
    readColumns();
    readSample();
}

QStringList CsvMapping::encodingChoices() {
    return {QStringLiteral("UTF-8"), QStringLiteral("Windows-1252")};
}

void CsvMapping::setEncodingIndex(int index) {
    const TextEncoding encoding = index == 1 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    if (encoding == m_layout.encoding)
        return;
    m_layout.encoding = encoding;
    readColumns();
    readSample();
}

void CsvMapping::setDecimalComma(bool on) {
    if (on == m_layout.decimalComma)
        return;
    m_layout.decimalComma = on;
    readSample();
}

void CsvMapping::setHeaderRows(int rows) {
    // There is no upper bound: a count past the last record leaves no columns, and readColumns()
    // then sets the column choices back to none.
    if (rows < 0 || rows == m_layout.headerRows)
        return;
    m_layout.headerRows = rows;
    readColumns();
    readSample();
}

QStringList CsvMapping::dateFormatChoices() {
    QStringList choices;
    // French letters for day and year: "dd/MM/yyyy" becomes "jj/MM/aaaa", then "jj/mm/aaaa". The
    // order stays that of csvDateFormats(), which setDateFormatIndex() relies on.
    for (QString format : csvDateFormats())
        choices.append(format.replace(u'd', u'j').replace(u'y', u'a').toLower());
    return choices;
}

void CsvMapping::setDateFormatIndex(int index) {
    const QStringList formats = csvDateFormats();
    if (index < 0 || index >= formats.size() || formats[index] == m_layout.dateFormat)
        return;
    m_layout.dateFormat = formats[index];
    readSample();
}

QStringList CsvMapping::columnChoices() const {
    return QStringList{QStringLiteral("Aucune")} + m_layout.columns;
}

void CsvMapping::setColumn(int& column, int choice) {
    // "Aucune" takes index 0, so choice 3 is column 2, choice 0 is -1, and a choice equal to the
    // number of columns is still valid.
    if (choice < 0 || choice > m_layout.columns.size() || choice - 1 == column)
        return;
    column = choice - 1;
    readSample();
}

void CsvMapping::readColumns() {
    QList<CsvRecord> records;
    try {
        // When this throws, the records stay empty and no message is set here; m_problem is filled
        // by readSample().
        records = splitCsv(decodeText(m_head, m_layout.encoding), m_layout.separator, false);
    } catch (const StatementError&) {
    }
    qsizetype width = 0;
    for (qsizetype row = m_layout.headerRows; row < records.size(); ++row)
        width = std::max(width, records[row].fields.size());
    // With several header rows the last one gives the names: for 3 rows, records[2].
    const QStringList names = m_layout.headerRows > 0 && records.size() >= m_layout.headerRows
                                  ? records[m_layout.headerRows - 1].fields
                                  : QStringList();
    width = std::max(width, names.size());
    m_layout.columns.clear();
    for (qsizetype column = 0; column < width; ++column) {
        const QString name = column < names.size() ? names[column].trimmed() : QString();
        m_layout.columns.append(name.isEmpty() ? QStringLiteral("Colonne %1").arg(column + 1) : name);
    }
    // A choice past the new width would point at no column. If a change of separator turns five
    // columns into one, column 0 stays chosen and column 3 becomes -1.
    for (int* column : {&m_layout.dateColumn, &m_layout.labelColumn, &m_layout.amountColumn,
                        &m_layout.debitColumn, &m_layout.creditColumn, &m_layout.memoColumn})
        if (*column >= width)
            *column = -1;
}

void CsvMapping::readSample() {
    // Both are cleared first, so a failed reading shows no rows of the former layout, and a
    // successful one leaves the empty problem that complete() tests.
    m_sample.clear();
    m_problem.clear();
    try {
        const Statement statement = readCsv(m_head, m_layout);
        const QLocale french(QLocale::French);
        for (const StatementRow& row :
             statement.rows.first(std::min<qsizetype>(sampleRows, statement.rows.size())))
            m_sample.append(QStringLiteral("%1 · %2 · %3")
                                .arg(row.date.toString(QStringLiteral("dd/MM/yyyy")), row.label,
                                     french.toString(row.amount, 'f', 2)));
    } catch (const StatementError& error) {
        m_problem = error.message();
    }
    emit changed();
}
