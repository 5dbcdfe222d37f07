#pragma once

#include "sql.h"

#include <QString>

// The pieces of SQL that differ between SQLite and PostgreSQL.

// The column type of an auto-increment primary key.
QString autoIncrementKey(Dialect dialect);

// The start of the UTC calendar month holding `dayStart`, a column of instants in milliseconds that
// fall on UTC midnights.
QString utcMonthStart(Dialect dialect, const QString& dayStart);

// The clause that keeps a row read before its update from changing until the transaction ends. SQLite
// needs none: its write transactions take the database's write lock from their start.
QString lockedForUpdate(const Sql& sql);
