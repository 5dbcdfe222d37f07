#pragma once

#include "sql.h"

#include <QStringList>

// A row about to be imported, as the duplicate check compares it.
struct ImportCandidate {
    QString importId;  // the bank's identity of the row; empty when it gave none
    qint64 dayFirstMs; // the calendar day of its date in the user's zone: [dayFirstMs, dayEndMs)
    qint64 dayEndMs;
    double amount;
    QString type;
    QStringList designations; // the names it may be stored under
};

// The indexes, in increasing order, of the candidates already among the user's transactions: one
// holds the candidate's import id, or falls on its day with its amount, its kind and one of its
// designations. A few statements whatever the number of candidates, each reaching the rows through an
// index.
QList<qsizetype> storedAlready(Sql& sql, qint64 userId, const QList<ImportCandidate>& candidates);

// The statements storedAlready() runs, for the query-plan test: the import ids among `ids` given after
// the user, and the numbers of the `arms` (number, designation, day's first instant, day's end, amount,
// kind) given before the user that some transaction matches.
QString importIdMatchQuery(int ids);
QString sameDayMatchQuery(int arms);
