/*
 * Builds the introduction's content as nested maps that QML can read by key. all() calls page()
 * once for each page, passing it the maps made by sticker(). Colours come from two sources: the
 * caller's primary colour, and fixed shades converted by shade(). The list is built anew on each
 * call, so a new primary colour shows only after the caller asks again.
 */
#include "onboarding_pages.h"

#include "records/transaction_type.h"
#include "theme/app_shades.h"
#include "theme/app_theme.h"
#include "theme/app_theme_icons.h"

#include <QVariantMap>

namespace {
using namespace AppTheme::Shades;

QColor shade(QRgb value) {
    // fromRgba keeps the alpha byte of the value; the QColor constructor that takes a QRgb ignores
    // it and gives an opaque colour.
    return QColor::fromRgba(value);
}

QVariantMap sticker(const QString& label, const QString& icon, const QColor& colour) {
    // The keys are plain strings, so renaming one here still compiles but leaves a reader of the
    // old key without a value.
    return {
        {QStringLiteral("label"), label}, {QStringLiteral("icon"), icon}, {QStringLiteral("color"), colour}};
}

QVariantMap page(const QString& title, const QString& body, const QString& icon, const QColor& from,
                 const QColor& to, const QVariantList& stickers) {
    return {{QStringLiteral("title"), title},    {QStringLiteral("body"), body},
            {QStringLiteral("icon"), icon},      {QStringLiteral("gradientStart"), from},
            {QStringLiteral("gradientEnd"), to}, {QStringLiteral("stickers"), stickers}};
}
} // namespace

namespace OnboardingPages {

QVariantList all(const QColor& primary) {
    QColor faded = primary;
    // Replaces the alpha instead of multiplying it: a primary colour at 1.0 and one at 0.5 both
    // end at 0.6.
    faded.setAlphaF(0.6f);
    // The order here is the page order, and the number of entries must match
    // OnboardingController::pageCount(), a fixed 4. With a fifth entry added here alone, goTo()
    // would still clamp to index 3 and never ask for it.
    return {
        page(QStringLiteral("Bienvenue sur Mivora"),
             QStringLiteral(
                 "Gérez vos finances personnelles simplement et efficacement. Prenez le contrôle de "
                 "votre argent dès aujourd'hui."),
             AppIcons::wallet(), primary, faded,
             {sticker(QStringLiteral("Sécurisé"), AppIcons::lock(), primary),
              sticker(QStringLiteral(u"Multi\u2011devise"), AppIcons::language(), shade(blueAccent)),
              sticker(QStringLiteral("Rapide"), AppIcons::flash(), shade(orangeAccent))}),
        page(
            QStringLiteral("Suivez vos Transactions"),
            QStringLiteral(
                "Enregistrez vos revenus et dépenses en un clin d'œil. Visualisez où va votre argent."),
            AppIcons::money(), shade(AppTheme::defaultPrimary), shade(deepGreen),
            {sticker(TransactionTypes::label(TransactionType::Income), AppIcons::arrowDown(),
                     shade(AppTheme::defaultPrimary)),
             sticker(TransactionTypes::label(TransactionType::Expense), AppIcons::arrowUp(), shade(lightRed)),
             sticker(QStringLiteral("Export PDF"), AppIcons::pdf(), shade(purpleAccent))}),
        page(QStringLiteral("Maîtrisez vos Budgets"),
             QStringLiteral(
                 "Définissez des limites de dépenses pour chaque catégorie et recevez des alertes pour "
                 "rester sur la bonne voie."),
             AppIcons::pieChart(), shade(orange), shade(deepOrangeAccent),
             {sticker(QStringLiteral("Alertes"), AppIcons::notifications(), shade(orange)),
              sticker(QStringLiteral("Plafonds"), AppIcons::rule(), shade(deepOrange)),
              sticker(QStringLiteral("Périodes"), AppIcons::calendar(), shade(amber))}),
        page(
            QStringLiteral("Analysez vos Habitudes"),
            QStringLiteral("Des graphiques clairs pour comprendre vos habitudes de consommation et optimiser "
                           "votre épargne."),
            AppIcons::insights(), shade(purple), shade(deepPurpleAccent),
            {sticker(QStringLiteral("Graphiques"), AppIcons::barChart(), shade(purple)),
             sticker(QStringLiteral("Tendances"), AppIcons::lineChart(), shade(blueGrey)),
             sticker(QStringLiteral("Économie"), AppIcons::savings(), primary)}),
    };
}

} // namespace OnboardingPages
