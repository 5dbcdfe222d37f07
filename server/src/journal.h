#pragma once

#include "router.h"
#include "sql.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <optional>
#include <utility>

enum class JournalAction { Create, Update, Delete };
enum class JournalSubject { Transaction, Budget };

// A record's journaled values, by wire name, in the order a reader expects them.
using JournalFields = QList<std::pair<QString, QJsonValue>>;

// {"field", "before", "after"} for each field whose value differs between the two lists, which
// name the same fields in the same order.
QJsonArray changedFields(const JournalFields& before, const JournalFields& after);
// {"field", "before", "after": null} for every field of a deleted record.
QJsonArray deletedFields(const JournalFields& before);

// Writes one journal entry, with its "changes" when given. Callers run it inside the transaction
// of the change it describes, so the journal and the data never disagree.
void recordInJournal(Sql& sql, const Caller& caller, JournalAction action, JournalSubject subject,
                     const QString& name, double amount,
                     const std::optional<QJsonArray>& changes = std::nullopt);

// The clause that keeps a row read before its update from changing until the transaction ends. SQLite
// needs none: its write transactions take the database's write lock from their start.
QString lockedForUpdate(const Sql& sql);

// GET /history/: the caller's journal, newest first, whole or (with "limit" or "before") in pages
// of {"items", "next"}; GET /history/count?since=: how many entries were written after an instant.
void addJournalRoutes(Router& router);

// The statements of a page (user, the cursor's id, the limit) and of the count (user, instant),
// for the query-plan test.
QString journalPageQuery();
QString journalCountQuery();
