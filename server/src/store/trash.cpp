/*
 * Moves deleted records in and out of the `trash` table as compact JSON, keyed by user, kind and
 * record id. Each function runs on the caller's connection and opens no transaction itself.
 */
#include "trash.h"

#include <QDateTime>
#include <QJsonDocument>

void putInTrash(Sql& sql, qint64 userId, const QString& kind, qint64 recordId, const QJsonObject& record) {
    sql.exec("INSERT INTO trash (user_id, kind, record_id, record, deleted_ms) VALUES (?, ?, ?, ?, ?)",
             {userId, kind, recordId, QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)),
              QDateTime::currentMSecsSinceEpoch()});
}

std::optional<QJsonObject> takeFromTrash(Sql& sql, qint64 userId, const QString& kind, qint64 recordId) {
    // Deleting and reading in one statement means that of two restores of the same record only one
    // gets it back.
    const std::optional<Row> row =
        sql.row("DELETE FROM trash WHERE user_id = ? AND kind = ? AND record_id = ? RETURNING record",
                {userId, kind, recordId});
    if (!row)
        return std::nullopt;
    return QJsonDocument::fromJson(row->at(0).toString().toUtf8()).object();
}

int purgeExpiredTrash(Sql& sql, qint64 nowMs) {
    return sql.exec("DELETE FROM trash WHERE deleted_ms <= ?", {nowMs - trashRetentionMs});
}

// Paging goes by id, not offset, so rows that leave the trash between two pages don't shift the
// next one.
QString trashPageQuery() {
    return QStringLiteral("SELECT id, kind, record_id, record, deleted_ms FROM trash "
                          "WHERE user_id = ? AND id < ? ORDER BY id DESC LIMIT ?");
}
