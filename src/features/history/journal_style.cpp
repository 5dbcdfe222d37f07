/*
 * Pairs a glyph with a colour for a journal entry's kind, in two tables: one keyed by the enum for
 * the journal screen, one by the kind's text for the compact row. The public methods look the pair
 * up anew and hand out one half of it, so a glyph and its colour match when both are asked for the
 * same kind. Nothing is stored between calls.
 */
#include "journal_style.h"

#include "theme/app_shades.h"
#include "theme/app_theme_icons.h"

namespace {
struct Style {
    QString glyph;
    QRgb colour;
};

using namespace AppTheme;

Style screenStyle(JournalEntry::Kind kind) {
    switch (kind) {
    case JournalEntry::CreateTransaction:
        return {AppIcons::addCircleOutline(), Shades::green};
    case JournalEntry::UpdateTransaction:
        return {AppIcons::edit(), Shades::orange};
    case JournalEntry::DeleteTransaction:
        return {AppIcons::deleteForever(), Shades::red};
    case JournalEntry::RestoreTransaction:
        return {AppIcons::restoreFromTrash(), Shades::indigo};
    case JournalEntry::CreateBudget:
        return {AppIcons::wallet(), Shades::teal};
    case JournalEntry::UpdateBudget:
        return {AppIcons::editNote(), Shades::amber};
    case JournalEntry::DeleteBudget:
        return {AppIcons::moneyOff(), Shades::deepOrange};
    case JournalEntry::RestoreBudget:
        return {AppIcons::history(), Shades::purple};
    case JournalEntry::ImportTransactions:
        return {AppIcons::upload(), Shades::deepPurple};
    case JournalEntry::UndoImport:
        return {AppIcons::undo(), Shades::blueGrey};
    // Info shares the return after the switch with any value the cases don't list. Having no
    // default lets a compiler that checks enum switches report a kind added without a case.
    case JournalEntry::Info:
        break;
    }
    return {AppIcons::info(), Shades::blue};
}

Style rowStyle(const QString& kind) {
    if (kind == QLatin1String("create") || kind.startsWith(QLatin1String("CREATE_")))
        return {AppIcons::addCircleOutline(), Shades::green};
    if (kind == QLatin1String("update") || kind.startsWith(QLatin1String("UPDATE_")))
        return {AppIcons::edit(), Shades::blue};
    // A record back from the trash, or an import's records, are added to the figures as a creation is.
    if (kind.startsWith(QLatin1String("RESTORE_")) || kind == QLatin1String("IMPORT_TRANSACTIONS"))
        return {AppIcons::addCircleOutline(), Shades::green};
    // Also the fallback: an empty text, or "CREATE" without its underscore, ends here.
    return {AppIcons::deleteForever(), Shades::red};
}
} // namespace

QString JournalStyle::screenGlyph(JournalEntry::Kind kind) {
    return screenStyle(kind).glyph;
}

QColor JournalStyle::screenColor(JournalEntry::Kind kind) {
    // fromRgba() keeps the shade's alpha, so a shade written without alpha bits would come out
    // transparent.
    return QColor::fromRgba(screenStyle(kind).colour);
}

QString JournalStyle::rowGlyph(const QString& kind) {
    return rowStyle(kind).glyph;
}

QColor JournalStyle::rowColor(const QString& kind) {
    return QColor::fromRgba(rowStyle(kind).colour);
}
