/*
 * Decodes journal entries so that one bad member costs only itself. fromJson fills two groups of
 * members from the same object: those of the journal screen, which take one key and mostly one
 * type each, and those of the dashboard row, which try several keys through firstPresent. The
 * row's kind and text accept any value, written out by journalValueText. Times shown or stored
 * pass through parsed, which turns a decoding error into no value.
 */
#include "journal_entry.h"

#include "json/decode_error.h"
#include "json/iso_date_time.h"
#include "json/json_fields.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {
struct KindText {
    const char* code;
    JournalEntry::Kind kind;
    const char* label;
};

// A kind added to the enum needs a row here, or its entries decode as Info. Labels are read as
// UTF-8, codes as Latin-1.
constexpr KindText kinds[] = {
    {"CREATE_TRANSACTION", JournalEntry::CreateTransaction, "Ajout Transaction"},
    {"UPDATE_TRANSACTION", JournalEntry::UpdateTransaction, "Modif. Transaction"},
    {"DELETE_TRANSACTION", JournalEntry::DeleteTransaction, "Suppr. Transaction"},
    {"RESTORE_TRANSACTION", JournalEntry::RestoreTransaction, "Rest. Transaction"},
    {"CREATE_BUDGET", JournalEntry::CreateBudget, "Ajout Budget"},
    {"UPDATE_BUDGET", JournalEntry::UpdateBudget, "Modif. Budget"},
    {"DELETE_BUDGET", JournalEntry::DeleteBudget, "Suppr. Budget"},
    {"RESTORE_BUDGET", JournalEntry::RestoreBudget, "Rest. Budget"},
    {"IMPORT_TRANSACTIONS", JournalEntry::ImportTransactions, "Import Transactions"},
    {"UNDO_IMPORT", JournalEntry::UndoImport, "Annul. Import"},
};

// Lets callers treat a missing, non-text or malformed time alike, without catching anything
// themselves.
std::optional<IsoDateTime> parsed(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    try {
        return IsoDateTime::parse(value.toString());
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

// The first of `keys` that is present and not null.
std::optional<QJsonValue> firstPresent(const QJsonObject& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        // A null is passed over, so {"details": null, "description": "x"} yields "x". An empty
        // string counts as present and ends the search.
        if (!value.isUndefined() && !value.isNull())
            return value;
    }
    return std::nullopt;
}

QList<JournalChange> changesOf(const QJsonValue& value) {
    QList<JournalChange> changes;
    // toArray gives an empty array for any other type, so a malformed member yields no changes.
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject change = item.toObject();
        const QJsonValue field = change.value(QStringLiteral("field"));
        // A change that names no field is dropped alone; the ones around it stay.
        if (!field.isString())
            continue;
        // A missing "before" or "after" is kept as undefined, which does not compare equal to
        // null.
        changes.append({field.toString(), change.value(QStringLiteral("before")),
                        change.value(QStringLiteral("after"))});
    }
    return changes;
}
} // namespace

QString journalValueText(const QJsonValue& value) {
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // toString alone would give an empty text for a number or boolean, so those go through a
    // variant: true becomes "true".
    return value.isString() ? value.toString() : value.toVariant().toString();
}

QString journalWallClock(const QJsonValue& value) {
    // The parse only checks the text. Its result is not used, because the digits are read again
    // below without their zone.
    if (!parsed(value))
        return {};
    const QString text = value.toString();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    // HH:mm sits at positions 11 to 15, after the date and its separator, so a shorter text counts
    // as midnight. "2024-03-05T23:30:00Z" gives "05/03/2024 23:30" in every time zone.
    const QTime time =
        text.size() >= 16 ? QTime::fromString(text.mid(11, 5), QStringLiteral("HH:mm")) : QTime(0, 0);
    return QDateTime(date, time).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString journalLocalTime(const QJsonValue& value) {
    const std::optional<IsoDateTime> instant = parsed(value);
    return instant ? instant->dateTime.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

JournalEntry JournalEntry::fromJson(const QJsonValue& json) {
    // Anything but an object reads as an empty one, so every member below takes its fallback.
    const QJsonObject object = json.toObject();
    JournalEntry entry;
    entry.id = JsonFields::idText(object, QStringLiteral("id"));
    // Set before the search, which leaves it alone when no code matches.
    entry.label = QStringLiteral("Info");
    const QJsonValue code = object.value(QStringLiteral("action_type"));
    for (const KindText& known : kinds) {
        if (code.isString() && code.toString() == QLatin1String(known.code)) {
            entry.kind = known.kind;
            entry.label = QString::fromUtf8(known.label);
        }
    }
    const QJsonValue description = object.value(QStringLiteral("description"));
    // Stricter than rowText below: a number here gives an empty description, yet can still appear
    // as the row's text.
    entry.description = description.isString() ? description.toString() : QString();
    entry.shownTime = journalLocalTime(object.value(QStringLiteral("timestamp")));
    if (const auto created = parsed(object.value(QStringLiteral("created_at"))))
        entry.createdAt = created->dateTime;
    entry.changes = changesOf(object.value(QStringLiteral("changes")));
    // Without an "import" object the number stays 0, which also keeps importUndoable false.
    const QJsonObject import = object.value(QStringLiteral("import")).toObject();
    entry.importId = import.value(QStringLiteral("id")).toInteger();
    entry.importCount = import.value(QStringLiteral("count")).toInt();
    entry.importUndone = import.value(QStringLiteral("undone")).toBool();

    const auto rowKind = firstPresent(object, {"action_type", "actionType", "type"});
    // Keeps the raw value even when the table does not know it: "FOO" gives rowKind "FOO" while
    // kind stays Info.
    entry.rowKind = rowKind ? journalValueText(*rowKind) : QStringLiteral("update");
    const auto rowText = firstPresent(object, {"details", "description"});
    entry.rowText = rowText ? journalValueText(*rowText) : QString();
    // A time that is there but not text cannot be a date: the row shows the current time then.
    if (const auto rowTime = firstPresent(object, {"created_at", "timestamp", "createdAt"}))
        entry.rowTime = journalLocalTime(*rowTime);
    return entry;
}

QList<JournalEntry> JournalEntry::listFromJson(const QJsonArray& entries) {
    QList<JournalEntry> list;
    list.reserve(entries.size());
    // Each element gives one entry, even one that is not an object, so positions match the array.
    for (const QJsonValue& entry : entries)
        list.append(fromJson(entry));
    return list;
}
