#pragma once

#include "http/router.h"
#include "sql.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <optional>
#include <utility>

enum class JournalAction { Create, Update, Delete, Restore };
enum class JournalSubject { Transaction, Budget };

// A record's journaled values, by wire name, in the order a reader expects them.
using JournalFields = QList<std::pair<QString, QJsonValue>>;

// {"field", "before", "after"} for each field whose value differs between the two lists, which
// name the same fields in the same order.
QJsonArray changedFields(const JournalFields& before, const JournalFields& after);
// {"field", "before", "after": null} for every field of a deleted record.
QJsonArray deletedFields(const JournalFields& before);
// {"field", "before": null, "after"} for every field of a record restored from the trash.
QJsonArray restoredFields(const JournalFields& after);

// Writes one journal entry, with its "changes" when given. Callers run it inside the transaction
// of the change it describes, so the journal and the data never disagree.
void recordInJournal(Sql& sql, const Caller& caller, JournalAction action, JournalSubject subject,
                     const QString& name, double amount,
                     const std::optional<QJsonArray>& changes = std::nullopt);

// The same, with a description of its own instead of the sentence naming the record and its amount.
void recordInJournal(Sql& sql, const Caller& caller, JournalAction action, JournalSubject subject,
                     const QString& description, const std::optional<QJsonArray>& changes);

// An import's one entry, IMPORT_TRANSACTIONS, « Import de 254 transactions depuis releve-2026-11.ofx »:
// written by its first batch and rewritten by each later one to the import's new count. The entry names
// the import, so the journal shows its count and whether it was undone as they are now.
void recordImport(Sql& sql, const Caller& caller, qint64 importId, const QString& source, qint64 count);
// The entry of its undoing, UNDO_IMPORT, naming the import too.
void recordImportUndone(Sql& sql, const Caller& caller, qint64 importId, const QString& source, qint64 count);

// "Budget « Carburant » renommé en « Essence » (12 transactions)".
QString budgetRenameText(const QString& before, const QString& after, int transactions);

// The statements of a page (user, the cursor's id, the limit) and of the count (user, instant),
// for the query-plan test. A page's columns are the entry's id, kind, description, instant and changes,
// then the id, count and instant of undoing of the import it names (NULL when it names none).
QString journalPageQuery();
// The whole journal of a user, newest first, in the columns of a page.
QString journalQuery();
QString journalCountQuery();
