/*
 * Decodes the trash's JSON into plain values, a page handing each element to TrashItem::fromJson,
 * and builds the titles shown for them.
 */
#include "trash_item.h"

#include "records/journal_entry.h"
#include "json/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

// Every kind other than "budget" reads as a transaction, a missing one included.
QString TrashItem::kindLabel() const {
    return kind == budgetKind ? QStringLiteral("Budget") : QStringLiteral("Transaction");
}

QString TrashItem::title() const {
    return name.isEmpty() ? kindLabel() : kindLabel() + QStringLiteral(" « ") + name + QStringLiteral(" »");
}

TrashItem TrashItem::fromJson(const QJsonValue& json) {
    // toObject() gives an empty object for any other JSON type, so the lookups below fall back to
    // their defaults.
    const QJsonObject object = json.toObject();
    const QJsonObject record = object.value(QStringLiteral("record")).toObject();
    TrashItem item;
    item.kind = JsonFields::string(object, QStringLiteral("kind"), {});
    item.id = JsonFields::idText(object, QStringLiteral("id"));
    // The kind must be decoded first, since it decides which members are read: "name" and "limit"
    // for a budget, "designation" and "amount" otherwise.
    const bool budget = item.kind == budgetKind;
    item.name =
        JsonFields::string(record, budget ? QStringLiteral("name") : QStringLiteral("designation"), {});
    item.amount = JsonFields::number(record, budget ? QStringLiteral("limit") : QStringLiteral("amount"), 0);
    item.deletedText = journalLocalTime(object.value(QStringLiteral("deleted_at")));
    return item;
}

TrashPage TrashPage::fromJson(const QJsonValue& json) {
    const QJsonObject object = json.toObject();
    TrashPage page;
    for (const QJsonValue& item : object.value(QStringLiteral("items")).toArray())
        page.items.append(TrashItem::fromJson(item));
    // Null or absent on the last page: the empty cursor ends the reader's loop.
    const QJsonValue next = object.value(QStringLiteral("next"));
    page.next = next.isString() ? next.toString() : QString();
    return page;
}
