/*
 * Turns the field changes of a journal entry into French display lines. journalChangeLines() looks
 * each wire name up in a fixed table for its label and shape, then shown() formats the values by
 * that shape. A value that doesn't fit its shape falls back to its plain text, so no change is
 * dropped from the list.
 */
#include "journal_change_lines.h"

#include "format/currency_formatter.h"
#include "records/transaction_type.h"

#include <QLocale>

namespace {
enum class Shape { Text, Money, Number, Date, Kind, YesNo };

// Links a backend field name to its label and to the way its values are formatted. Labels hold
// accents and are decoded as UTF-8.
struct Field {
    const char* wire;
    const char* label;
    Shape shape;
};

// Transactions, then budgets, in the backend's field order.
constexpr Field fields[] = {
    {"amount", "Montant", Shape::Money},
    {"designation", "Catégorie", Shape::Text},
    {"date", "Date", Shape::Date},
    {"transaction_type", "Type", Shape::Kind},
    {"observation", "Observation", Shape::Text},
    {"isImprevu", "Imprévu", Shape::YesNo},
    {"name", "Désignation", Shape::Text},
    {"limit", "Montant prévu", Shape::Money},
    {"unit", "Unité", Shape::Text},
    {"unit_price", "Prix unitaire", Shape::Money},
    {"quantity", "Quantité", Shape::Number},
    {"period", "Période", Shape::Text},
};

// A value of the expected type shown for people; anything else as written.
QString shown(const QJsonValue& value, Shape shape, const QString& currency) {
    // Each case returns only when the value has the expected type; otherwise it breaks out to the
    // plain text below the switch.
    switch (shape) {
    case Shape::Money:
        if (value.isDouble())
            return CurrencyFormatter::format(currency, value.toDouble());
        break;
    case Shape::Number:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as "0,3".
        if (value.isDouble())
            return QLocale(QLocale::French).toString(value.toDouble(), 'g', 15);
        break;
    case Shape::Date:
        // An empty clock text means the value could not be read as a date.
        if (const QString clock = journalWallClock(value); !clock.isEmpty())
            return clock;
        break;
    case Shape::Kind:
        // Matches against the wire form of both types, so an unknown type is shown as received.
        for (const TransactionType type : {TransactionType::Income, TransactionType::Expense}) {
            if (value == QJsonValue(TransactionTypes::toWire(type)))
                return TransactionTypes::label(type);
        }
        break;
    case Shape::YesNo:
        if (value.isBool())
            return value.toBool() ? QStringLiteral("oui") : QStringLiteral("non");
        break;
    case Shape::Text:
        break;
    }
    const QString text = journalValueText(value);
    // An emptied text would otherwise leave nothing before or after the arrow.
    return text.isEmpty() ? QStringLiteral("(vide)") : text;
}
} // namespace

QStringList journalChangeLines(const QList<JournalChange>& changes, const QString& currency) {
    QStringList lines;
    for (const JournalChange& change : changes) {
        // These defaults stand for a field that is not in the table: its wire name and plain text.
        QString label = change.field;
        Shape shape = Shape::Text;
        for (const Field& field : fields) {
            if (change.field == QLatin1String(field.wire)) {
                label = QString::fromUtf8(field.label);
                shape = field.shape;
            }
        }
        // A deletion's value stands alone, and so does a restore's: there is no other to point to.
        const bool before = !change.before.isNull() && !change.before.isUndefined();
        const bool after = !change.after.isNull() && !change.after.isUndefined();
        // The first value is "before" unless only "after" exists: with null and true, isImprevu
        // gives "Imprévu : oui". With neither, the null "before" goes through shown(), so the
        // field still gets its line.
        QString line = label + QStringLiteral(" : ") +
                       shown(before || !after ? change.before : change.after, shape, currency);
        // The arrow needs both sides; "after" is then still unprinted, as "before" was chosen
        // above.
        if (before && after)
            line += QStringLiteral(" → ") + shown(change.after, shape, currency);
        lines << line;
    }
    return lines;
}
