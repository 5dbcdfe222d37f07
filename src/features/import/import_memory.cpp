/*
 * Keeps the budget rules and the confirmed CSV layouts as compact JSON text in the preference
 * store. The readers parse whatever text is stored and then check the values, so absent,
 * unreadable or malformed text ends as an empty list or no layout, while the writers let a store
 * error through to the caller. Rules share a single key; a layout gets a key derived from its
 * layoutKey, so reading must be given the same layoutKey as writing.
 */
#include "import_memory.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString rulesKey = QStringLiteral("import/budgetRules");

// A key with no text parses as empty input, which gives a null document, the same result as text
// that is not JSON or a read that throws. A null document hands out an empty array or object, so
// the callers need no error path.
QJsonDocument stored(const PreferenceStore& store, const QString& key) {
    try {
        return QJsonDocument::fromJson(store.readText(key).value_or(QString()).toUtf8());
    } catch (const PreferenceStore::Error&) {
        return {};
    }
}

QJsonArray storedArray(const PreferenceStore& store, const QString& key) {
    return stored(store, key).array();
}

void writeJson(PreferenceStore& store, const QString& key, const QJsonDocument& value) {
    store.writeText(key, QString::fromUtf8(value.toJson(QJsonDocument::Compact)));
}

// The layout's key holds the bank's column names: a digest of it makes a plain preference key.
QString layoutKeyOf(const QString& layoutKey) {
    return QStringLiteral("import/csvLayouts/") +
           QString::fromLatin1(
               QCryptographicHash::hash(layoutKey.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The member names of the stored layout, each with the column it names.
struct ColumnMember {
    const char* name;
    int CsvLayout::*column;
};
// Shared by csvLayout() and setCsvLayout(), so a column added here is both written and read. After
// a renamed member, layouts already stored would read that column as -1.
constexpr ColumnMember columnMembers[] = {
    {"date", &CsvLayout::dateColumn},     {"label", &CsvLayout::labelColumn},
    {"amount", &CsvLayout::amountColumn}, {"debit", &CsvLayout::debitColumn},
    {"credit", &CsvLayout::creditColumn}, {"memo", &CsvLayout::memoColumn},
};
} // namespace

namespace ImportMemory {

QList<BudgetRule> rules(const PreferenceStore& store) {
    QList<BudgetRule> result;
    for (const QJsonValue& value : storedArray(store, rulesKey)) {
        const QJsonObject object = value.toObject();
        // The word is folded on reading, whatever form it was stored in. An element that is not an
        // object yields two empty texts and is dropped below.
        BudgetRule rule{.word = BudgetMatcher::folded(object.value(QStringLiteral("word")).toString()),
                        .budget = object.value(QStringLiteral("budget")).toString()};
        if (!rule.word.isEmpty() && !rule.budget.isEmpty())
            result.append(rule);
    }
    return result;
}

void setRules(PreferenceStore& store, const QList<BudgetRule>& rules) {
    QJsonArray array;
    for (const BudgetRule& rule : rules)
        array.append(
            QJsonObject{{QStringLiteral("word"), rule.word}, {QStringLiteral("budget"), rule.budget}});
    writeJson(store, rulesKey, QJsonDocument(array));
}

std::optional<CsvLayout> csvLayout(const PreferenceStore& store, const QString& layoutKey) {
    const QJsonObject object = stored(store, layoutKeyOf(layoutKey)).object();
    const QString separator = object.value(QStringLiteral("separator")).toString();
    // A layout that was not stored reads as an empty object with an empty separator and leaves
    // here; front() below relies on exactly one character.
    if (separator.size() != 1)
        return std::nullopt;
    CsvLayout layout;
    layout.separator = separator.front();
    layout.decimalComma = object.value(QStringLiteral("decimalComma")).toBool();
    // Any other text, or none, reads as UTF-8.
    layout.encoding = object.value(QStringLiteral("encoding")).toString() == QLatin1String("windows-1252")
                          ? TextEncoding::Windows1252
                          : TextEncoding::Utf8;
    layout.headerRows = object.value(QStringLiteral("headerRows")).toInt();
    layout.dateFormat = object.value(QStringLiteral("dateFormat")).toString();
    // A missing or non-numeric member becomes -1, so it is not mistaken for column 0.
    for (const ColumnMember& member : columnMembers)
        layout.*member.column = object.value(QLatin1String(member.name)).toInt(-1);
    for (const QJsonValue& column : object.value(QStringLiteral("columns")).toArray())
        layout.columns.append(column.toString());
    if (!layout.isComplete())
        return std::nullopt;
    return layout;
}

void setCsvLayout(PreferenceStore& store, const QString& layoutKey, const CsvLayout& layout) {
    QJsonObject object{
        {QStringLiteral("separator"), QString(layout.separator)},
        {QStringLiteral("decimalComma"), layout.decimalComma},
        {QStringLiteral("encoding"), layout.encoding == TextEncoding::Windows1252
                                         ? QStringLiteral("windows-1252")
                                         : QStringLiteral("utf-8")},
        {QStringLiteral("headerRows"), layout.headerRows},
        {QStringLiteral("dateFormat"), layout.dateFormat},
        {QStringLiteral("columns"), QJsonArray::fromStringList(layout.columns)},
    };
    for (const ColumnMember& member : columnMembers)
        object.insert(QLatin1String(member.name), layout.*member.column);
    writeJson(store, layoutKeyOf(layoutKey), QJsonDocument(object));
}

} // namespace ImportMemory
