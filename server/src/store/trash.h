#pragma once

#include "sql.h"

#include <QJsonObject>
#include <optional>

// Deleted transactions and budgets wait in the trash, per user, until restored, erased or expired.
// Each is kept whole (its reply members, its version and whatever else restoring needs) as JSON,
// under the id it had: ids are never handed out again, so a restore takes its old id back.

inline constexpr auto trashedTransaction = "transaction";
inline constexpr auto trashedBudget = "budget";

// How long a record stays in the trash.
inline constexpr qint64 trashRetentionMs = 30LL * 24 * 60 * 60 * 1000;

// Callers run it in the transaction that deletes the record from its table.
void putInTrash(Sql& sql, qint64 userId, const QString& kind, qint64 recordId, const QJsonObject& record);

// Removes the record from the trash and returns it, nothing when the user has no such record there.
// Callers run it in the transaction that puts the record back.
std::optional<QJsonObject> takeFromTrash(Sql& sql, qint64 userId, const QString& kind, qint64 recordId);

// Erases what has been in the trash for the retention or longer at `nowMs`; returns how many.
int purgeExpiredTrash(Sql& sql, qint64 nowMs);

// A page of a user's trash, newest first: values are the user, the trash id to start below and the
// limit; columns are the trash id, kind, record id, record and instant of deletion.
QString trashPageQuery();
