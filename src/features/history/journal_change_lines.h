#pragma once

#include "records/journal_entry.h"

#include <QStringList>

// What a journal entry's changes say, one line per field, for people: "Montant : 1 500 Ar → 2 000 Ar",
// "Imprévu : non → oui"; a deleted value alone, without an arrow: "Montant : 1 500 Ar". Amounts go
// through the money formatting with `currency`; dates are read from their own digits. A field this
// version does not know is shown by its wire name with its values as written.
QStringList journalChangeLines(const QList<JournalChange>& changes, const QString& currency);
