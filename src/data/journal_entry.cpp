/*
 * Decodes journal entries so that one bad member costs its own field and not the entry or the
 * list. Time stamps pass through parsed(), which turns a DecodeError into an empty optional. The
 * two stamps are then treated differently: "timestamp" is shown with the digits it was written
 * with, while "created_at" is kept as the parsed date and time.
 */
#include "journal_entry.h"

#include "decode_error.h"
#include "iso_date_time.h"
#include "json_fields.h"

#include <QJsonObject>
#include <optional>

namespace {
struct KindText {
    const char* code;
    JournalEntry::Kind kind;
    const char* label;
};

// Adding a kind takes a row here as well as the enum value; a code without a row is decoded as
// Info.
constexpr KindText kinds[] = {
    {"CREATE_TRANSACTION", JournalEntry::CreateTransaction, "Ajout Transaction"},
    {"UPDATE_TRANSACTION", JournalEntry::UpdateTransaction, "Modif. Transaction"},
    {"DELETE_TRANSACTION", JournalEntry::DeleteTransaction, "Suppr. Transaction"},
    {"CREATE_BUDGET", JournalEntry::CreateBudget, "Ajout Budget"},
    {"UPDATE_BUDGET", JournalEntry::UpdateBudget, "Modif. Budget"},
    {"DELETE_BUDGET", JournalEntry::DeleteBudget, "Suppr. Budget"},
};

std::optional<IsoDateTime> parsed(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    try {
        return IsoDateTime::parse(value.toString());
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

// The date and the hour and minute exactly as written, whatever zone follows them.
QString wallClockText(const QJsonValue& value) {
    // The parse serves as a validity check alone; its result is dropped because the text below
    // must not be shifted to another zone.
    if (!parsed(value))
        return {};
    const QString text = value.toString();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    // "2024-03-05T14:30:00Z" gives "05/03/2024 14:30" in whatever zone the machine is. A text
    // shorter than 16 characters has no full HH:mm, so a bare date shows 00:00.
    const QTime time =
        text.size() >= 16 ? QTime::fromString(text.mid(11, 5), QStringLiteral("HH:mm")) : QTime(0, 0);
    return QDateTime(date, time).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
} // namespace

JournalEntry JournalEntry::fromJson(const QJsonValue& json) {
    // toObject() gives an empty object for a value of another type, so such an entry consists of
    // fallbacks.
    const QJsonObject object = json.toObject();
    JournalEntry entry;
    entry.id = JsonFields::idText(object, QStringLiteral("id"));
    entry.label = QStringLiteral("Info");
    const QJsonValue code = object.value(QStringLiteral("action_type"));
    for (const KindText& known : kinds) {
        if (code.isString() && code.toString() == QLatin1String(known.code)) {
            entry.kind = known.kind;
            entry.label = QString::fromUtf8(known.label);
        }
    }
    const QJsonValue description = object.value(QStringLiteral("description"));
    entry.description = description.isString() ? description.toString() : QString();
    entry.shownTime = wallClockText(object.value(QStringLiteral("timestamp")));
    if (const auto created = parsed(object.value(QStringLiteral("created_at"))))
        entry.createdAt = created->dateTime;
    return entry;
}

QList<JournalEntry> JournalEntry::listFromJson(const QJsonArray& entries) {
    QList<JournalEntry> list;
    list.reserve(entries.size());
    for (const QJsonValue& entry : entries)
        list.append(fromJson(entry));
    return list;
}
