/*
 * Holds the fixed list of currency texts a user can pick and turns one into its menu label, with
 * text outside the three named cases coming back unchanged.
 */
#include "currencies.h"

namespace Currencies {

QStringList choices() {
    return {QStringLiteral("Ar"), QStringLiteral("€"),    QStringLiteral("$"),
            QStringLiteral("£"),  QStringLiteral("FCFA"), QStringLiteral("DH"),
            QStringLiteral("DA"), QStringLiteral("DT"),   QStringLiteral("¥")};
}

QString label(const QString& currency) {
    if (currency == QLatin1String("Ar"))
        return QStringLiteral("Ar (Ariary malgache)");
    // U+20AC lies outside Latin-1, so this comparison needs a UTF-16 literal.
    if (currency == QStringLiteral("€"))
        return QStringLiteral("€ (Euro)");
    if (currency == QLatin1String("$"))
        return QStringLiteral("$ (Dollar)");
    return currency;
}

} // namespace Currencies
