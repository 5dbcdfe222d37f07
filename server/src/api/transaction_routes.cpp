#include "transaction_routes.h"

#include "http/dates.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/json_text.h"
#include "http/request_params.h"
#include "ledger_window.h"
#include "record_version.h"
#include "store/idempotency.h"
#include "store/journal.h"
#include "store/ledger_totals.h"
#include "store/sql_dialect.h"
#include "store/trash.h"

#include <QJsonDocument>

namespace {

constexpr qint64 maxPageSize = 100;

struct TransactionInput {
    QString designation;
    QString observation;
    QString date;
    qint64 occurredMs;
    double amount;
    QString type;
    bool imprevu;
};

[[noreturn]] void unprocessable(const QString& detail) {
    throw HttpError{Status::UnprocessableEntity, detail};
}

TransactionInput readTransaction(const QByteArray& body) {
    const QJsonObject object = parseJsonObject(body);
    TransactionInput input;
    input.designation = requiredString(object, "designation");
    input.observation = optionalString(object, "observation", TextKind::Note);
    input.date = requiredString(object, "date");
    input.amount = requiredNumber(object, "amount");
    input.type = requiredString(object, "transaction_type");
    input.imprevu = optionalBool(object, "isImprevu");
    const std::optional<QDateTime> when = parseClientDate(input.date);
    if (!when)
        unprocessable(QStringLiteral("'date' must be an ISO 8601 date"));
    input.occurredMs = when->toMSecsSinceEpoch();
    if (input.amount < 0)
        unprocessable(
            QStringLiteral("'amount' must not be negative; 'transaction_type' gives the direction"));
    if (input.type != QLatin1String("entree") && input.type != QLatin1String("sortie"))
        unprocessable(QStringLiteral("'transaction_type' must be \"entree\" or \"sortie\""));
    return input;
}

// Members in the order QJsonObject would sort them, so the text is what it always was.
// With a version, a "version" member at the end.
QByteArray transactionJson(qint64 id, const TransactionInput& t,
                           std::optional<qint64> version = std::nullopt) {
    QByteArray out = "{\"amount\":";
    appendJsonNumber(out, t.amount);
    out += ",\"date\":";
    appendJsonString(out, t.date);
    out += ",\"designation\":";
    appendJsonString(out, t.designation);
    out += ",\"id\":";
    appendJsonNumber(out, id);
    out += ",\"isImprevu\":";
    appendJsonBool(out, t.imprevu);
    out += ",\"observation\":";
    appendJsonString(out, t.observation);
    out += ",\"transaction_type\":";
    appendJsonString(out, t.type);
    if (version) {
        out += ",\"version\":";
        appendJsonNumber(out, *version);
    }
    return out + '}';
}

// The values the journal compares, in the order a change is read: amount, category, date, kind, note,
// unforeseen.
JournalFields journalFields(const TransactionInput& t) {
    return {{"amount", t.amount},         {"designation", t.designation}, {"date", t.date},
            {"transaction_type", t.type}, {"observation", t.observation}, {"isImprevu", t.imprevu}};
}

constexpr auto journaledColumns =
    "designation, observation, date_text, amount, transaction_type, is_imprevu, occurred_ms";

TransactionInput fromJournaledColumns(const Row& row) {
    return {row[0].toString(), row[1].toString(), row[2].toString(),  row[6].toLongLong(),
            row[3].toDouble(), row[4].toString(), row[5].toInt() != 0};
}

LedgerEntry ledgerEntry(const TransactionInput& t) {
    return {t.occurredMs, t.designation, t.type, t.imprevu, t.amount};
}

// What a reply is made of, in the order transactionJson(const Row&, bool) reads it.
constexpr auto replyColumns =
    "id, designation, observation, date_text, amount, transaction_type, is_imprevu, version";

QByteArray transactionJson(const Row& row, bool withVersion) {
    return transactionJson(row[0].toLongLong(),
                           {row[1].toString(), row[2].toString(), row[3].toString(), 0, row[4].toDouble(),
                            row[5].toString(), row[6].toInt() != 0},
                           withVersion ? std::optional(row[7].toLongLong()) : std::nullopt);
}

Response list(Sql& sql, const Request& request, const Caller& caller) {
    const bool withVersions = wantsVersionMembers(request);
    if (isWindowRequest(request))
        return transactionWindow(sql, request, caller, {replyColumns, [withVersions](const Row& row) {
                                                            return transactionJson(row, withVersions);
                                                        }});
    const qint64 skip = queryCount(request, "skip", 0);
    const qint64 limit = std::min(queryCount(request, "limit", maxPageSize), maxPageSize);
    QByteArray page = "[";
    const QList<Row> rows = sql.rows(QStringLiteral("SELECT %1 FROM transactions WHERE user_id = ? "
                                                    "ORDER BY occurred_ms DESC, id DESC LIMIT ? OFFSET ?")
                                         .arg(replyColumns),
                                     {caller.userId, limit, skip});
    for (const Row& row : rows) {
        if (page.size() > 1)
            page += ',';
        page += transactionJson(row, withVersions);
    }
    return {Status::Ok, page + ']', {}};
}

Response item(Sql& sql, const Request& request, const Caller& caller) {
    const std::optional<Row> row =
        sql.row(QStringLiteral("SELECT %1 FROM transactions WHERE id = ? AND user_id = ?").arg(replyColumns),
                {pathId(request), caller.userId});
    if (!row)
        throw notFound();
    return withEntityTag({Status::Ok, transactionJson(*row, false), {}}, row->at(7).toLongLong());
}

Response create(Sql& sql, const Request& request, const Caller& caller) {
    const TransactionInput t = readTransaction(request.body);
    IdempotentCreate once(sql, request, userScope(caller.userId), parseJsonObject(request.body));
    if (std::optional<Response> earlier = once.claim())
        return *earlier;
    WriteTransaction transaction(sql);
    const qint64 id = sql.value("INSERT INTO transactions (user_id, designation, observation, date_text, "
                                "occurred_ms, amount, transaction_type, is_imprevu) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                                {caller.userId, t.designation, t.observation, t.date, t.occurredMs, t.amount,
                                 t.type, int(t.imprevu)})
                          .toLongLong();
    recordInJournal(sql, caller, JournalAction::Create, JournalSubject::Transaction, t.designation, t.amount);
    ledgerChanged(sql, caller.userId, std::nullopt, ledgerEntry(t));
    const Response created = withEntityTag({Status::Created, transactionJson(id, t), {}}, 1);
    once.complete(created);
    transaction.commit();
    return created;
}

Response update(Sql& sql, const Request& request, const Caller& caller) {
    const qint64 id = pathId(request);
    const TransactionInput t = readTransaction(request.body);
    WriteTransaction transaction(sql);
    const std::optional<Row> before =
        sql.row(QStringLiteral("SELECT %1, version FROM transactions WHERE id = ? AND user_id = ?")
                        .arg(journaledColumns) +
                    lockedForUpdate(sql),
                {id, caller.userId});
    if (!before)
        throw notFound();
    const qint64 version = before->at(7).toLongLong();
    if (!ifMatchAllows(request, version))
        return preconditionFailed(transactionJson(id, fromJournaledColumns(*before)), version);
    sql.exec("UPDATE transactions SET designation = ?, observation = ?, date_text = ?, occurred_ms = ?, "
             "amount = ?, transaction_type = ?, is_imprevu = ?, version = version + 1 WHERE id = ? AND "
             "user_id = ?",
             {t.designation, t.observation, t.date, t.occurredMs, t.amount, t.type, int(t.imprevu), id,
              caller.userId});
    recordInJournal(sql, caller, JournalAction::Update, JournalSubject::Transaction, t.designation, t.amount,
                    changedFields(journalFields(fromJournaledColumns(*before)), journalFields(t)));
    ledgerChanged(sql, caller.userId, ledgerEntry(fromJournaledColumns(*before)), ledgerEntry(t));
    transaction.commit();
    return withEntityTag({Status::Ok, transactionJson(id, t), {}}, version + 1);
}

Response removeTransaction(Sql& sql, const Request& request, const Caller& caller) {
    const qint64 id = pathId(request);
    WriteTransaction transaction(sql);
    const std::optional<Row> removed =
        sql.row(QStringLiteral("DELETE FROM transactions WHERE id = ? AND user_id = ? RETURNING %1, version")
                    .arg(journaledColumns),
                {id, caller.userId});
    if (!removed)
        throw notFound();
    const TransactionInput t = fromJournaledColumns(*removed);
    const qint64 version = removed->at(7).toLongLong();
    // Returning without commit rolls the deletion back.
    if (!ifMatchAllows(request, version))
        return preconditionFailed(transactionJson(id, t), version);
    recordInJournal(sql, caller, JournalAction::Delete, JournalSubject::Transaction, t.designation, t.amount,
                    deletedFields(journalFields(t)));
    ledgerChanged(sql, caller.userId, ledgerEntry(t), std::nullopt);
    QJsonObject trashed = QJsonDocument::fromJson(transactionJson(id, t, version)).object();
    trashed.insert("occurred_ms", t.occurredMs);
    putInTrash(sql, caller.userId, trashedTransaction, id, trashed);
    transaction.commit();
    return noContent();
}

} // namespace

Response restoreTransaction(Sql& sql, const Caller& caller, qint64 id, const QJsonObject& record) {
    const TransactionInput t{record["designation"].toString(), record["observation"].toString(),
                             record["date"].toString(),        record["occurred_ms"].toInteger(),
                             record["amount"].toDouble(),      record["transaction_type"].toString(),
                             record["isImprevu"].toBool()};
    const qint64 version = record["version"].toInteger() + 1;
    sql.exec(
        "INSERT INTO transactions (id, user_id, designation, observation, date_text, occurred_ms, amount, "
        "transaction_type, is_imprevu, version) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, caller.userId, t.designation, t.observation, t.date, t.occurredMs, t.amount, t.type,
         int(t.imprevu), version});
    recordInJournal(sql, caller, JournalAction::Restore, JournalSubject::Transaction, t.designation, t.amount,
                    restoredFields(journalFields(t)));
    ledgerChanged(sql, caller.userId, std::nullopt, ledgerEntry(t));
    return withEntityTag({Status::Ok, transactionJson(id, t), {}}, version);
}

void addTransactionRoutes(Router& router) {
    router.addForUser(Method::Get, "/transactions/", list);
    router.addForUser(Method::Post, "/transactions/", create);
    router.addForUser(Method::Get, "/transactions/{}", item);
    router.addForUser(Method::Put, "/transactions/{}", update);
    router.addForUser(Method::Delete, "/transactions/{}", removeTransaction);
}
