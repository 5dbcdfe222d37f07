#pragma once

#include <QString>
#include <QStringList>

// The currencies a user can choose, at registration and in the settings. The text is what amounts
// are written with (see CurrencyFormatter).
namespace Currencies {
// In menu order: "Ar", "€", "$", "£", "FCFA", "DH", "DA", "DT", "¥".
QStringList choices();
// The currency with its own name when it has one we know: "Ar (Ariary malgache)", "€ (Euro)",
// "$ (Dollar)"; any other text alone.
QString label(const QString& currency);
} // namespace Currencies
