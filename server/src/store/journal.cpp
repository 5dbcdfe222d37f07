/*
 * Writes a user's journal as rows of history, with French descriptions, and builds the queries
 * that read it back. For an ordinary change, one recordInJournal() composes the sentence from a
 * name and an amount and hands it to its overload, which serialises the changes and ends in
 * insertEntry(). Import entries bypass both: they carry an import id and no changes, and
 * recordImport() rewrites its entry when there is one. The page queries join that id to imports.
 */
#include "journal.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace {

QString actionCode(JournalAction action, JournalSubject subject) {
    const char* verb = action == JournalAction::Create   ? "CREATE_"
                       : action == JournalAction::Update ? "UPDATE_"
                       : action == JournalAction::Delete ? "DELETE_"
                                                         : "RESTORE_";
    return QLatin1String(verb) + (subject == JournalSubject::Transaction ? "TRANSACTION" : "BUDGET");
}

// Whole amounts show no decimals and others show two: 300000 gives « 300 000 Ar », 12.5 gives «
// 12,50 Ar ».
QString amountText(double amount, const QString& currency) {
    const int decimals = std::floor(amount) == amount ? 0 : 2;
    return QLocale(QLocale::French).toString(amount, 'f', decimals) + QLatin1Char(' ') + currency;
}

// A short French sentence naming the record and its amount, e.g. « Budget « Loyer » modifié : 300 000 Ar ».
QString description(JournalAction action, JournalSubject subject, const QString& name,
                    const QString& amount) {
    // The participle agrees with its noun: « transaction » is feminine, « budget » masculine.
    const bool transaction = subject == JournalSubject::Transaction;
    QString participle;
    switch (action) {
    case JournalAction::Create:
        participle = transaction ? QStringLiteral("ajoutée") : QStringLiteral("créé");
        break;
    case JournalAction::Update:
        participle = transaction ? QStringLiteral("modifiée") : QStringLiteral("modifié");
        break;
    case JournalAction::Delete:
        participle = transaction ? QStringLiteral("supprimée") : QStringLiteral("supprimé");
        break;
    case JournalAction::Restore:
        participle = transaction ? QStringLiteral("restaurée") : QStringLiteral("restauré");
        break;
    }
    // One arg() call with all four texts fills the places in a single pass, so a name that holds
    // "%3" stays as typed.
    return QStringLiteral("%1 « %2 » %3 : %4")
        .arg(transaction ? QStringLiteral("Transaction") : QStringLiteral("Budget"), name, participle,
             amount);
}

QJsonObject change(const QString& field, const QJsonValue& before, const QJsonValue& after) {
    return QJsonObject{{"field", field}, {"before", before}, {"after", after}};
}

} // namespace

// Pairs the fields by position and takes the name from `before`; a field beyond the shorter list
// is passed over. Equal lists give an empty array, which is journaled as "[]" and not as NULL.
QJsonArray changedFields(const JournalFields& before, const JournalFields& after) {
    QJsonArray changes;
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].second != after[i].second)
            changes.append(change(before[i].first, before[i].second, after[i].second));
    }
    return changes;
}

QJsonArray deletedFields(const JournalFields& before) {
    QJsonArray changes;
    for (const auto& [field, value] : before)
        changes.append(change(field, value, QJsonValue::Null));
    return changes;
}

QJsonArray restoredFields(const JournalFields& after) {
    QJsonArray changes;
    for (const auto& [field, value] : after)
        changes.append(change(field, QJsonValue::Null, value));
    return changes;
}

void recordInJournal(Sql& sql, const Caller& caller, JournalAction action, JournalSubject subject,
                     const QString& name, double amount, const std::optional<QJsonArray>& changes) {
    recordInJournal(sql, caller, action, subject,
                    description(action, subject, name, amountText(amount, caller.currency)), changes);
}

namespace {

// « Import de 1 254 transactions depuis releve.ofx », with the thousands separator amounts have.
QString importText(const QString& source, qint64 count) {
    return QStringLiteral("Import de %1 %2 depuis %3")
        .arg(QLocale(QLocale::French).toString(count),
             count > 1 ? QStringLiteral("transactions") : QStringLiteral("transaction"), source);
}

void insertEntry(Sql& sql, const Caller& caller, const QString& action, const QString& description,
                 const QVariant& changes, const QVariant& importId) {
    sql.exec("INSERT INTO history (user_id, action_type, description, created_ms, changes, import_batch) "
             "VALUES (?, ?, ?, ?, ?, ?)",
             {caller.userId, action, description, QDateTime::currentMSecsSinceEpoch(), changes, importId});
}

// Null values that keep a type, bound for an entry without changes or without an import.
const QVariant noText{QMetaType(QMetaType::QString)};
const QVariant noImport{QMetaType(QMetaType::LongLong)};

} // namespace

// `count` is the import's total so far, not the batch's: batches of 500 and 254 call this with
// 500, then 754. The update leaves id and created_ms alone, so the entry keeps the place and
// instant of the first batch.
void recordImport(Sql& sql, const Caller& caller, qint64 importId, const QString& source, qint64 count) {
    // The action_type test keeps the undo entry, which carries the same import id, from being
    // rewritten.
    const int rewritten = sql.exec(
        "UPDATE history SET description = ? WHERE user_id = ? AND import_batch = ? AND action_type = ?",
        {importText(source, count), caller.userId, importId, QStringLiteral("IMPORT_TRANSACTIONS")});
    if (rewritten == 0)
        insertEntry(sql, caller, QStringLiteral("IMPORT_TRANSACTIONS"), importText(source, count), noText,
                    importId);
}

void recordImportUndone(Sql& sql, const Caller& caller, qint64 importId, const QString& source,
                        qint64 count) {
    insertEntry(sql, caller, QStringLiteral("UNDO_IMPORT"),
                importText(source, count) + QStringLiteral(" annulé"), noText, importId);
}

QString budgetRenameText(const QString& before, const QString& after, int transactions) {
    // French counts zero and one in the singular.
    const QString noun = transactions > 1 ? QStringLiteral("transactions") : QStringLiteral("transaction");
    // The count has no thousands separator here, unlike in importText(): 1254 stays "1254".
    return QStringLiteral("Budget « %1 » renommé en « %2 » (%3 %4)")
        .arg(before, after, QString::number(transactions), noun);
}

void recordInJournal(Sql& sql, const Caller& caller, JournalAction action, JournalSubject subject,
                     const QString& description, const std::optional<QJsonArray>& changes) {
    // Entries without changes keep a NULL, so the reply leaves the member out as it always did.
    const QVariant changesText =
        changes ? QVariant(QString::fromUtf8(QJsonDocument(*changes).toJson(QJsonDocument::Compact)))
                : noText;
    insertEntry(sql, caller, actionCode(action, subject), description, changesText, noImport);
}

namespace {
// The left join keeps entries that name no import, with NULL in the last three columns. The text
// ends at the user's placeholder so that the queries below can append a condition or an order.
const QString entriesOfUser = QStringLiteral(
    "SELECT history.id, action_type, description, history.created_ms, changes, imports.id, row_count, "
    "undone_ms FROM history LEFT JOIN imports ON imports.id = history.import_batch WHERE history.user_id = "
    "?");
} // namespace

QString journalQuery() {
    return entriesOfUser + QStringLiteral(" ORDER BY history.id DESC");
}

// Pages by id rather than by offset, so entries written between two reads do not shift the pages.
// With ids 1 to 10 and a limit of 3, the cursor 8 gives 7, 6 and 5.
QString journalPageQuery() {
    return entriesOfUser + QStringLiteral(" AND history.id < ? ORDER BY history.id DESC LIMIT ?");
}

// The bound is strict: an entry written exactly at the given instant is not counted.
QString journalCountQuery() {
    return QStringLiteral("SELECT COUNT(*) FROM history WHERE user_id = ? AND created_ms > ?");
}
