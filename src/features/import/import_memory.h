#pragma once

#include "budget_matcher.h"
#include "formats/csv_layout.h"
#include "prefs/preference_store.h"

#include <QList>
#include <optional>

// What the app remembers between imports, in the user's preferences: the budget rules chosen in the
// previews, and the mapping the user confirmed for each CSV layout (by csvLayoutKey()). A value that
// does not read back is forgotten rather than failing the import.
namespace ImportMemory {
QList<BudgetRule> rules(const PreferenceStore& store);
// Throws PreferenceStore::Error when the preferences cannot be written.
void setRules(PreferenceStore& store, const QList<BudgetRule>& rules);
std::optional<CsvLayout> csvLayout(const PreferenceStore& store, const QString& layoutKey);
// Throws PreferenceStore::Error when the preferences cannot be written.
void setCsvLayout(PreferenceStore& store, const QString& layoutKey, const CsvLayout& layout);
} // namespace ImportMemory
