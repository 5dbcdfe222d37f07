#pragma once

#include "router.h"
#include "sql.h"

enum class JournalAction { Create, Update, Delete };
enum class JournalSubject { Transaction, Budget };

// Writes one journal entry. Callers run it inside the transaction of the change it describes,
// so the journal and the data never disagree.
void recordInJournal(Sql& sql, const Caller& caller, JournalAction action, JournalSubject subject,
                     const QString& name, double amount);

// GET /history/: the caller's journal, newest first.
void addJournalRoutes(Router& router);
