/*
 * Reads, writes, deletes and restores budgets, with the amount used worked out from expenses at
 * reply time and not stored in the budget's row. A change runs in one write transaction that also
 * holds its journal entry, so both are kept or both are dropped. Versions guard against lost
 * updates: replies carry the version as an entity tag, and an update or deletion whose If-Match
 * does not allow the current version gets a 412 with the present budget. Expenses belong to a
 * budget by name, which is why a rename touches them too.
 */
#include "budget_routes.h"

#include "http/http_error.h"
#include "http/json_input.h"
#include "http/request_params.h"
#include "record_version.h"
#include "store/budget_usage.h"
#include "store/idempotency.h"
#include "store/journal.h"
#include "store/sql_dialect.h"
#include "store/trash.h"

#include <QJsonDocument>

namespace {

// Fills what a client may set; id, version and used stay zero for the caller to complete. A limit
// of 0 is accepted, a negative one is not.
Budget readBudget(const QByteArray& body) {
    const QJsonObject object = parseJsonObject(body);
    Budget budget{};
    budget.name = requiredString(object, "name");
    budget.limit = requiredNumber(object, "limit");
    budget.unit = optionalString(object, "unit");
    budget.unitPrice = optionalNumber(object, "unit_price");
    budget.quantity = optionalNumber(object, "quantity");
    budget.period = optionalString(object, "period");
    if (budget.limit < 0 || budget.unitPrice < 0 || budget.quantity < 0)
        throw HttpError{Status::UnprocessableEntity,
                        QStringLiteral("'limit', 'unit_price' and 'quantity' must not be negative")};
    return budget;
}

// The values the journal compares, in the order a change is read.
JournalFields journalFields(const Budget& budget) {
    return {{"name", budget.name},         {"limit", budget.limit},
            {"unit", budget.unit},         {"unit_price", budget.unitPrice},
            {"quantity", budget.quantity}, {"period", budget.period}};
}

// The order is fixed by fromJournaledColumns(), which reads positions 0 to 5. Queries that add
// version after these columns find it at position 6.
constexpr auto journaledColumns = "name, limit_amount, unit, unit_price, quantity, period";

Budget fromJournaledColumns(const Row& row) {
    Budget budget{};
    budget.name = row[0].toString();
    budget.limit = row[1].toDouble();
    budget.unit = row[2].toString();
    budget.unitPrice = row[3].toDouble();
    budget.quantity = row[4].toDouble();
    budget.period = row[5].toString();
    return budget;
}

// 412 with the budget as it is now, from its row read or deleted in the transaction about to be rolled
// back.
Response staleVersion(Sql& sql, const Caller& caller, qint64 id, const Row& current) {
    // The row must have been selected with version last, as both callers do. The amount used is
    // computed afresh so that the client can show the current budget without another request.
    Budget budget = fromJournaledColumns(current);
    budget.id = id;
    budget.version = current[6].toLongLong();
    budget.used = usedAmount(sql, caller.userId, budget.name, budget.period, QDateTime::currentDateTime());
    return preconditionFailed(budgetJson(budget), budget.version);
}

Response list(Sql& sql, const Request& request, const Caller& caller) {
    const bool withVersions = wantsVersionMembers(request);
    // The opening bracket alone has size 1, so the first budget gets no comma before it, and a
    // user without budgets gets "[]".
    QByteArray budgets = "[";
    for (const Budget& budget : budgetsWithUsage(sql, caller.userId, QDateTime::currentDateTime()))
        budgets += (budgets.size() > 1 ? "," : "") + budgetJson(budget, withVersions);
    return {Status::Ok, budgets + ']', {}};
}

Response item(Sql& sql, const Request& request, const Caller& caller) {
    const std::optional<Budget> budget =
        budgetWithUsage(sql, caller.userId, pathId(request), QDateTime::currentDateTime());
    if (!budget)
        throw notFound();
    // The version goes out as the entity tag, which a client can send back in If-Match when it
    // updates or deletes.
    return withEntityTag({Status::Ok, budgetJson(*budget), {}}, budget->version);
}

Response create(Sql& sql, const Request& request, const Caller& caller) {
    // The body is checked before the key is claimed, so an invalid request is refused without
    // taking the key.
    Budget budget = readBudget(request.body);
    IdempotentCreate once(sql, request, userScope(caller.userId), parseJsonObject(request.body));
    if (std::optional<Response> earlier = once.claim())
        return *earlier;
    WriteTransaction transaction(sql);
    budget.version = 1;
    budget.id =
        sql.value("INSERT INTO budgets (user_id, name, limit_amount, unit, unit_price, quantity, period) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id",
                  {caller.userId, budget.name, budget.limit, budget.unit, budget.unitPrice, budget.quantity,
                   budget.period})
            .toLongLong();
    // A new budget can start with spending: expenses already recorded under its name count at
    // once.
    budget.used = usedAmount(sql, caller.userId, budget.name, budget.period, QDateTime::currentDateTime());
    recordInJournal(sql, caller, JournalAction::Create, JournalSubject::Budget, budget.name, budget.limit);
    const Response created = withEntityTag({Status::Created, budgetJson(budget), {}}, budget.version);
    // Stored before the commit, the answer and the budget appear together. Stored after it, a
    // failure in between would let a repeat create a second budget.
    once.complete(created);
    transaction.commit();
    return created;
}

Response update(Sql& sql, const Request& request, const Caller& caller) {
    const qint64 id = pathId(request);
    Budget budget = readBudget(request.body);
    budget.id = id;
    // The row is read with the dialect's locking clause and changed in one transaction, so the
    // version compared with If-Match is the one the update replaces.
    WriteTransaction transaction(sql);
    const std::optional<Row> before = sql.row(
        QStringLiteral("SELECT %1, version FROM budgets WHERE id = ? AND user_id = ?").arg(journaledColumns) +
            lockedForUpdate(sql),
        {id, caller.userId});
    if (!before)
        throw notFound();
    if (!ifMatchAllows(request, before->at(6).toLongLong()))
        return staleVersion(sql, caller, id, *before);
    // The reply's version is computed here while the statement below adds 1 in the database; both
    // start from the row just read, so 3 becomes 4 in each.
    budget.version = before->at(6).toLongLong() + 1;
    // All six fields are replaced. An optional field left out of the body does not keep its old
    // value, because readBudget() has not seen the old row.
    sql.exec("UPDATE budgets SET name = ?, limit_amount = ?, unit = ?, unit_price = ?, quantity = ?, "
             "period = ?, version = version + 1 WHERE id = ? AND user_id = ?",
             {budget.name, budget.limit, budget.unit, budget.unitPrice, budget.quantity, budget.period, id,
              caller.userId});
    // The comparison uses the row as read before the update; read now, it would show no change.
    const Budget previous = fromJournaledColumns(*before);
    const QJsonArray changes = changedFields(journalFields(previous), journalFields(budget));
    if (previous.name != budget.name) {
        // A budget counts the expenses that carry its name: they follow it, or its spending would
        // fall to nothing and stay with a name no budget has.
        const int renamed =
            sql.exec("UPDATE transactions SET designation = ? WHERE user_id = ? AND designation = ? "
                     "AND transaction_type = 'sortie' AND is_imprevu = 0",
                     {budget.name, caller.userId, previous.name});
        // The entry names both the old and the new budget and includes the result of the statement
        // that moved the expenses. Unforeseen expenses were not moved and keep their designation.
        recordInJournal(sql, caller, JournalAction::Update, JournalSubject::Budget,
                        budgetRenameText(previous.name, budget.name, renamed), changes);
    } else {
        recordInJournal(sql, caller, JournalAction::Update, JournalSubject::Budget, budget.name, budget.limit,
                        changes);
    }
    // Computed after the rename, or the expenses that have just taken the new name would be
    // missing from the total.
    budget.used = usedAmount(sql, caller.userId, budget.name, budget.period, QDateTime::currentDateTime());
    transaction.commit();
    return withEntityTag({Status::Ok, budgetJson(budget), {}}, budget.version);
}

Response removeBudget(Sql& sql, const Request& request, const Caller& caller) {
    const qint64 id = pathId(request);
    WriteTransaction transaction(sql);
    // Deleting with RETURNING gives in one statement the version to check and the values for the
    // journal and the trash. No row means an unknown id or another user's budget, and both get the
    // same 404.
    const std::optional<Row> removed =
        sql.row(QStringLiteral("DELETE FROM budgets WHERE id = ? AND user_id = ? RETURNING %1, version")
                    .arg(journaledColumns),
                {id, caller.userId});
    if (!removed)
        throw notFound();
    // Returning without commit rolls the deletion back.
    if (!ifMatchAllows(request, removed->at(6).toLongLong()))
        return staleVersion(sql, caller, id, *removed);
    Budget budget = fromJournaledColumns(*removed);
    budget.id = id;
    budget.version = removed->at(6).toLongLong();
    recordInJournal(sql, caller, JournalAction::Delete, JournalSubject::Budget, budget.name, budget.limit,
                    deletedFields(journalFields(budget)));
    // The trash keeps the budget's own JSON with its version, which the restore needs. The amount
    // used is dropped because expenses can change in the meantime; it is computed again on
    // restore.
    QJsonObject trashed = QJsonDocument::fromJson(budgetJson(budget, true)).object();
    trashed.remove("used");
    putInTrash(sql, caller.userId, trashedBudget, id, trashed);
    transaction.commit();
    return noContent();
}

} // namespace

// Puts a trashed budget back under its former id. It opens no transaction of its own, so the
// insert and the journal entry stand or fall together when the caller has opened one. The keys
// read here must remain those that budgetJson() writes.
Response restoreBudget(Sql& sql, const Caller& caller, qint64 id, const QJsonObject& record) {
    Budget budget{};
    budget.id = id;
    budget.name = record["name"].toString();
    budget.limit = record["limit"].toDouble();
    budget.unit = record["unit"].toString();
    budget.unitPrice = record["unit_price"].toDouble();
    budget.quantity = record["quantity"].toDouble();
    budget.period = record["period"].toString();
    // A budget deleted at version 4 comes back as version 5, so an entity tag from before the
    // deletion no longer matches.
    budget.version = record["version"].toInteger() + 1;
    // Spending is matched by name, so two budgets with one name would both count the same
    // expenses.
    if (sql.row("SELECT id FROM budgets WHERE user_id = ? AND name = ?", {caller.userId, budget.name}))
        throw HttpError{
            Status::Conflict,
            QStringLiteral("Another budget is named \"%1\" now; rename it before restoring this one")
                .arg(budget.name)};
    sql.exec(
        "INSERT INTO budgets (id, user_id, name, limit_amount, unit, unit_price, quantity, period, version) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, caller.userId, budget.name, budget.limit, budget.unit, budget.unitPrice, budget.quantity,
         budget.period, budget.version});
    recordInJournal(sql, caller, JournalAction::Restore, JournalSubject::Budget, budget.name, budget.limit,
                    restoredFields(journalFields(budget)));
    budget.used = usedAmount(sql, caller.userId, budget.name, budget.period, QDateTime::currentDateTime());
    return withEntityTag({Status::Ok, budgetJson(budget), {}}, budget.version);
}

void addBudgetRoutes(Router& router) {
    router.addForUser(Method::Get, "/budgets/", list);
    router.addForUser(Method::Post, "/budgets/", create);
    router.addForUser(Method::Get, "/budgets/{}", item);
    router.addForUser(Method::Put, "/budgets/{}", update);
    router.addForUser(Method::Delete, "/budgets/{}", removeBudget);
}
