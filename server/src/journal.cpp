/*
 * Writes and reads the history table, one row for each recorded change. On the way in,
 * recordInJournal() stores an action code, a finished French sentence and, when given, the changes
 * as JSON text built by changedFields() or deletedFields(). On the way out, the routes read rows
 * by user and pass them through entryJson(). Since the sentence is stored and not rebuilt, a
 * change of wording or currency affects new entries only. Whole and paged replies share the same
 * entry format but differ in their outer shape.
 */
#include "journal.h"

#include "dates.h"
#include "request_params.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// The code joins verb and subject, as in "UPDATE_BUDGET". It is stored and sent to clients as
// action_type, so a new spelling would leave two forms in the table.
QString actionCode(JournalAction action, JournalSubject subject) {
    const char* verb = action == JournalAction::Create   ? "CREATE_"
                       : action == JournalAction::Update ? "UPDATE_"
                                                         : "DELETE_";
    return QLatin1String(verb) + (subject == JournalSubject::Transaction ? "TRANSACTION" : "BUDGET");
}

QString amountText(double amount, const QString& currency) {
    // Whole amounts are written without decimals, others with two: 12.5 in Ar gives "12,50 Ar",
    // with the French decimal comma.
    const int decimals = std::floor(amount) == amount ? 0 : 2;
    return QLocale(QLocale::French).toString(amount, 'f', decimals) + QLatin1Char(' ') + currency;
}

// A short French sentence naming the record and its amount, e.g. « Budget « Loyer » modifié : 300 000 Ar ».
QString description(JournalAction action, JournalSubject subject, const QString& name,
                    const QString& amount) {
    // The participle agrees with its noun: "Transaction" is feminine and takes the extra e,
    // "Budget" is masculine.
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
    }
    // All four texts go into one arg() call, which fills the places in a single pass. With chained
    // calls, a record named "%3" would have its own name replaced by the next argument.
    return QStringLiteral("%1 « %2 » %3 : %4")
        .arg(transaction ? QStringLiteral("Transaction") : QStringLiteral("Budget"), name, participle,
             amount);
}

QJsonObject change(const QString& field, const QJsonValue& before, const QJsonValue& after) {
    return QJsonObject{{"field", field}, {"before", before}, {"after", after}};
}

constexpr qint64 defaultPage = 50;
constexpr qint64 largestPage = 500;

// Columns are read by position, so both SELECT statements must keep the order id, action_type,
// description, created_ms, changes.
QJsonObject entryJson(const Row& row) {
    const QString when = isoUtc(row[3].toLongLong());
    QJsonObject entry{{"id", row[0].toLongLong()},
                      {"action_type", row[1].toString()},
                      {"description", row[2].toString()},
                      {"timestamp", when},
                      {"created_at", when}};
    // An entry with a NULL has no "changes" member, while a stored empty list is sent as [].
    if (!row[4].isNull())
        entry.insert("changes", QJsonDocument::fromJson(row[4].toString().toUtf8()).array());
    return entry;
}

// Either parameter is enough to switch to the paged reply. The handler and the cost rule both ask
// this function, so a request is always charged for the kind of reading it gets.
bool isPageRequest(const Request& request) {
    return request.query.hasQueryItem("limit") || request.query.hasQueryItem("before");
}

// The whole journal, as the contract has always answered it.
Response wholeJournal(Sql& sql, const Caller& caller) {
    QJsonArray entries;
    for (const Row& row : sql.rows("SELECT id, action_type, description, created_ms, changes "
                                   "FROM history WHERE user_id = ? ORDER BY id DESC",
                                   {caller.userId}))
        entries.append(entryJson(row));
    return jsonResponse(entries);
}

// {"items": [...], "next": cursor or null}, newest first; "before" names the last entry of the
// previous page.
Response journalPage(Sql& sql, const Request& request, const Caller& caller) {
    const qint64 limit = queryBounded(request, "limit", 1, largestPage, defaultPage);
    const std::optional<QList<qint64>> before = queryCursor(request, "before", 1);
    // One row more than the page is requested to learn whether another page follows, without a
    // second query. Without a cursor the largest qint64 stands in, so that "id < ?" lets the
    // newest entries through.
    QList<Row> rows =
        sql.rows(journalPageQuery(),
                 {caller.userId, before ? before->first() : std::numeric_limits<qint64>::max(), limit + 1});
    const bool more = rows.size() > limit;
    // With a limit of 50, a 51st row proves there is more and is dropped. The cursor then holds
    // the id of the 50th, the last one sent, and the next page starts just below it. The limit is
    // at least 1, so a row remains for rows.last().
    if (more)
        rows.removeLast();
    QJsonArray items;
    for (const Row& row : rows)
        items.append(entryJson(row));
    return jsonResponse(QJsonObject{{"items", items},
                                    {"next", more ? QJsonValue(cursorText({rows.last()[0].toLongLong()}))
                                                  : QJsonValue(QJsonValue::Null)}});
}

} // namespace

QJsonArray changedFields(const JournalFields& before, const JournalFields& after) {
    QJsonArray changes;
    // Values are paired by position and the name is taken from `before`, so lists in different
    // orders would give wrong pairs. Fields past the end of the shorter list are ignored.
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].second != after[i].second)
            changes.append(change(before[i].first, before[i].second, after[i].second));
    }
    return changes;
}

QJsonArray deletedFields(const JournalFields& before) {
    QJsonArray changes;
    // Unlike changedFields(), this also lists a field that was already null, so the entry shows
    // the whole record.
    for (const auto& [field, value] : before)
        changes.append(change(field, value, QJsonValue::Null));
    return changes;
}

void recordInJournal(Sql& sql, const Caller& caller, JournalAction action, JournalSubject subject,
                     const QString& name, double amount, const std::optional<QJsonArray>& changes) {
    // Entries without changes keep a NULL, so the reply leaves the member out as it always did.
    const QVariant changesText =
        changes ? QVariant(QString::fromUtf8(QJsonDocument(*changes).toJson(QJsonDocument::Compact)))
                : QVariant(QMetaType(QMetaType::QString));
    sql.exec("INSERT INTO history (user_id, action_type, description, created_ms, changes) "
             "VALUES (?, ?, ?, ?, ?)",
             {caller.userId, actionCode(action, subject),
              description(action, subject, name, amountText(amount, caller.currency)),
              QDateTime::currentMSecsSinceEpoch(), changesText});
}

QString lockedForUpdate(const Sql& sql) {
    // The leading space lets callers append the result directly to a SELECT; for SQLite it adds
    // nothing.
    return sql.dialect() == Dialect::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}

QString journalPageQuery() {
    // Paging by id and not by offset keeps pages steady: rows added or removed above the cursor do
    // not shift the ones below it.
    return QStringLiteral("SELECT id, action_type, description, created_ms, changes FROM history "
                          "WHERE user_id = ? AND id < ? ORDER BY id DESC LIMIT ?");
}

QString journalCountQuery() {
    // The comparison is strict, so an entry written in exactly the given millisecond is not
    // counted.
    return QStringLiteral("SELECT COUNT(*) FROM history WHERE user_id = ? AND created_ms > ?");
}

void addJournalRoutes(Router& router) {
    router.addForUser(
        Method::Get, "/history/",
        [](Sql& sql, const Request& request, const Caller& caller) {
            return isPageRequest(request) ? journalPage(sql, request, caller) : wholeJournal(sql, caller);
        },
        [](const Request& request) { return isPageRequest(request) ? Cost::Light : Cost::HeavyRead; });
    router.addForUser(
        Method::Get, "/history/count", [](Sql& sql, const Request& request, const Caller& caller) {
            // Without "since" the smallest qint64 is used and every entry of the user counts.
            // queryZone() is evaluated first in any case, so an unknown "tz" gives a 422 even when
            // "since" is absent.
            const qint64 since = queryInstant(request, "since", queryZone(request))
                                     .value_or(std::numeric_limits<qint64>::min());
            return jsonResponse(
                QJsonObject{{"count", sql.value(journalCountQuery(), {caller.userId, since}).toLongLong()}});
        });
}
