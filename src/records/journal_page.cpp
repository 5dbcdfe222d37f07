/*
 * Decodes one page of the journal, strict about the list itself but lenient about the entries in
 * it and the cursor.
 */
#include "journal_page.h"

#include "json/decode_error.h"

#include <QJsonObject>

JournalPage JournalPage::fromJson(const QJsonValue& json) {
    const QJsonObject object = json.toObject();
    const QJsonValue items = object.value(QStringLiteral("items"));
    if (!items.isArray())
        throw DecodeError(QStringLiteral("The journal page holds no list"));
    const QJsonValue next = object.value(QStringLiteral("next"));
    // A cursor that is null, missing or not text becomes empty, which marks the last page.
    return {JournalEntry::listFromJson(items.toArray()), next.isString() ? next.toString() : QString()};
}
