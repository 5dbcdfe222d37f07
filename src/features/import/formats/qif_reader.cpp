/*
 * Reads QIF text in two stages. parseQif() walks the lines, checks the structure and keeps dates
 * and amounts as written, with their line numbers. scanQif() then tries both date orders on those
 * dates, and readQif() converts the same records with the order it is given. Dates and amounts are
 * interpreted after the whole file is parsed because the decimal separator, like the date order,
 * is judged from all records together.
 */
#include "qif_reader.h"

#include "statement_amount.h"
#include "statement_text.h"

#include <QRegularExpression>

namespace {

// The fields of one transaction as text. An amountLine of 0 means that no T or U field has been
// met yet, which parseQif() relies on.
struct QifRecord {
    int line = 0; // where the record starts
    QString date;
    int dateLine = 0;
    QString amount;
    int amountLine = 0;
    QString payee;
    QString memo;
    QString category;
};

struct QifFile {
    QString account;
    QList<QifRecord> records;
};

// The list that the current lines belong to. Records under Other are still followed up to their
// "^", but nothing in them is kept.
enum class Section { None, Transactions, Account, Other };

// Matches without regard to case, and simplified() lets "!Type:Oth  A" with two spaces match as
// well. Unknown types after "!Type:" become Other, whereas a header of any other form is refused.
Section sectionOf(const QString& header, int line) {
    const QString name = header.toLower();
    if (name == u"!account")
        return Section::Account;
    if (!name.startsWith(u"!type:"))
        throw StatementError(line, QStringLiteral("en-tête inconnu « %1 »").arg(header));
    const QString type = name.mid(6).simplified();
    if (type == u"bank" || type == u"cash" || type == u"ccard" || type == u"oth a" || type == u"oth l")
        return Section::Transactions;
    if (type == u"invst")
        throw StatementError(
            line, QStringLiteral("les comptes de placement (!Type:Invst) ne sont pas pris en charge"));
    return Section::Other;
}

// A category as Quicken writes it: "Auto:Carburant/Classe"; "[Compte]" is a transfer, not a category.
QString categoryOf(const QString& field) {
    // "Auto:Carburant/Classe" gives "Auto:Carburant", and "[Compte]/Classe" gives an empty
    // category.
    const QString category = field.section(u'/', 0, 0).trimmed();
    return category.startsWith(u'[') ? QString() : category;
}

// A small state machine: "!" lines choose the section, other lines fill the current record, and
// "^" checks and stores it. `open` tells whether a field has been read since the last "^", so a
// stray "^" stores nothing.
QifFile parseQif(QByteArrayView data) {
    const QString text = decodeText(data, detectTextEncoding(data));
    // CRLF comes first in the pattern so that it counts as one break; otherwise each one would add
    // an empty line and shift the reported line numbers.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QifFile file;
    Section section = Section::None;
    QifRecord record;
    bool open = false; // the current record has a field
    QString accountName;
    QString transactionsAccount;
    bool transactionsSeen = false;

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const QString& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(u'!')) {
            const QString header = line.trimmed();
            if (open)
                throw StatementError(number,
                                     QStringLiteral("opération sans « ^ » final avant « %1 »").arg(header));
            const QString lower = header.toLower();
            // These headers leave the section as it is, so the lines after them still belong to
            // the list already begun.
            if (lower.startsWith(u"!option:") || lower.startsWith(u"!clear:"))
                continue;
            section = sectionOf(header, number);
            // A new block starts without a name, so one that lacks an N field does not inherit the
            // name of the block before it.
            if (section == Section::Account)
                accountName.clear();
            continue;
        }
        if (section == Section::None)
            throw StatementError(number, QStringLiteral("en-tête « !Type: » attendu"));
        if (!open) {
            record = QifRecord{};
            record.line = number;
        }
        const QChar code = line.front().toUpper();
        const QString value = line.mid(1).trimmed();
        if (code == u'^') {
            if (section == Section::Transactions && open) {
                if (record.date.isEmpty())
                    throw StatementError(record.line, QStringLiteral("opération sans date"));
                if (record.amountLine == 0)
                    throw StatementError(record.line, QStringLiteral("opération sans montant"));
                // The name in force is compared with that of the previous stored transaction. An
                // !Account list placed before the transactions may therefore name several
                // accounts, and its last name counts.
                if (transactionsSeen && accountName != transactionsAccount)
                    throw StatementError(
                        record.line,
                        QStringLiteral("ce fichier contient plusieurs comptes ; importez-les un par un"));
                transactionsSeen = true;
                transactionsAccount = accountName;
                file.records.append(record);
            }
            open = false;
            continue;
        }
        open = true;
        if (section == Section::Account) {
            if (code == u'N')
                accountName = value;
            continue;
        }
        if (section != Section::Transactions)
            continue;
        if (code == u'D') {
            // Kept untrimmed, since dateParts() skips spaces wherever they stand, as in " 1/
            // 2/24".
            record.date = line.mid(1);
            record.dateLine = number;
        } else if (code == u'T' || (code == u'U' && record.amountLine == 0)) {
            // T wins over U in either order: U is taken only while there is no amount, and a later
            // T replaces it.
            record.amount = value;
            record.amountLine = number;
        } else if (code == u'P') {
            record.payee = value;
        } else if (code == u'M') {
            record.memo = value;
        } else if (code == u'L') {
            record.category = categoryOf(value);
        }
    }
    // A last record without its "^" may lack fields, so it is refused rather than stored. This
    // applies to every section.
    if (open)
        throw StatementError(record.line,
                             QStringLiteral("opération coupée par la fin du fichier (« ^ » manquant)"));
    if (file.records.isEmpty())
        throw StatementError(QStringLiteral("Ce fichier ne contient aucune opération."));
    file.account = transactionsAccount;
    return file;
}

// The three numbers of a date as written, and whether it is year first.
struct DateParts {
    int first = 0;
    int second = 0;
    int year = 0;
    bool yearFirst = false;
};

// "12/31/2024", "31.12.2024", "12/31'24", "2024-12-31"; spaces anywhere are left out.
std::optional<DateParts> dateParts(const QString& written) {
    QStringList numbers(1);
    QList<QChar> separators;
    for (const QChar c : written) {
        if (c == u' ')
            continue;
        if (c.isDigit() && c.unicode() < 0x80) {
            numbers.back().append(c);
            continue;
        }
        // An empty group before a separator, as in "/1/2024" or "1//2024", means that this is not
        // a date.
        if ((c != u'/' && c != u'.' && c != u'-' && c != u'\'') || numbers.back().isEmpty())
            return std::nullopt;
        numbers.append(QString());
        separators.append(c);
    }
    if (numbers.size() != 3 || numbers[2].isEmpty())
        return std::nullopt;
    const auto dayOrMonth = [](const QString& number) { return number.size() <= 2; };
    // For "2024-12-31" the month and the day go into first and second, the order that dateOf()
    // expects when yearFirst is set.
    if (numbers[0].size() == 4 && !separators.contains(u'\'') && dayOrMonth(numbers[1]) &&
        dayOrMonth(numbers[2]))
        return DateParts{numbers[1].toInt(), numbers[2].toInt(), numbers[0].toInt(), true};
    if (!dayOrMonth(numbers[0]) || !dayOrMonth(numbers[1]) || separators[0] == u'\'')
        return std::nullopt;
    DateParts parts{numbers[0].toInt(), numbers[1].toInt(), 0, false};
    const QString& year = numbers[2];
    // "12/31'24" gives 2024, "31/12/79" gives 2079 and "31/12/80" gives 1980. A one-digit year is
    // accepted only after an apostrophe, so "1/2'5" is in 2005.
    if (separators[1] == u'\'' && year.size() <= 2)
        parts.year = 2000 + year.toInt();
    else if (separators[1] != u'\'' && year.size() == 2)
        parts.year = (year.toInt() < 80 ? 2000 : 1900) + year.toInt();
    else if (separators[1] != u'\'' && year.size() == 4)
        parts.year = year.toInt();
    else
        return std::nullopt;
    return parts;
}

// The result is invalid when a number is out of range: "31/12/2024" read month first asks for
// month 31. Both callers depend on that instead of checking ranges themselves.
QDate dateOf(const DateParts& parts, QifDateOrder order) {
    if (parts.yearFirst || order == QifDateOrder::MonthFirst)
        return QDate(parts.year, parts.first, parts.second);
    return QDate(parts.year, parts.second, parts.first);
}

} // namespace

// Each date can only rule an order out. "05/06/2024" leaves both possible; a following
// "31/12/2024" rules out month first, so the result is DayFirst and not ambiguous. Dates that
// dateParts() cannot split are passed over here, and readQif() reports them with their line.
QifScan scanQif(QByteArrayView data) {
    bool dayFirst = true;
    bool monthFirst = true;
    bool anyOrdered = false;
    for (const QifRecord& record : parseQif(data).records) {
        const auto parts = dateParts(record.date);
        if (!parts || parts->yearFirst)
            continue;
        anyOrdered = true;
        dayFirst &= dateOf(*parts, QifDateOrder::DayFirst).isValid();
        monthFirst &= dateOf(*parts, QifDateOrder::MonthFirst).isValid();
    }
    return QifScan{anyOrdered && dayFirst && monthFirst,
                   monthFirst && !dayFirst ? QifDateOrder::MonthFirst : QifDateOrder::DayFirst};
}

Statement readQif(QByteArrayView data, QifDateOrder order) {
    const QifFile file = parseQif(data);
    QStringList amounts;
    for (const QifRecord& record : file.records)
        amounts.append(record.amount);
    // One separator serves the whole file, judged from all its amounts; the point is used when
    // they do not settle it.
    const QChar decimal = detectDecimalSeparator(amounts).value_or(u'.');

    Statement statement;
    statement.account = file.account;
    StatementRowIds ids;
    for (const QifRecord& record : file.records) {
        StatementRow row;
        row.line = record.line;
        const auto parts = dateParts(record.date);
        // A date that cannot be split and one that does not exist in the chosen order both end as
        // an invalid QDate, so one check covers them.
        row.date = parts ? dateOf(*parts, order) : QDate();
        if (!row.date.isValid())
            throw StatementError(record.dateLine,
                                 QStringLiteral("date illisible « %1 »").arg(record.date.trimmed()));
        const auto amount = parseStatementAmount(record.amount, decimal);
        if (!amount)
            throw StatementError(record.amountLine,
                                 QStringLiteral("montant illisible « %1 »").arg(record.amount));
        row.amount = *amount;
        row.label = record.payee;
        row.memo = record.memo;
        // A transaction without a payee takes its memo as label, before ids.next() uses the label
        // for the identity.
        if (row.label.isEmpty())
            std::swap(row.label, row.memo);
        row.category = record.category;
        row.importId = ids.next(row);
        statement.rows.append(row);
    }
    return statement;
}
