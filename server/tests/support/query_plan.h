#pragma once

#include "store/sql.h"
#include "test_database.h"

#include <memory>

// How the database would run `statement` with `values`: SQLite's EXPLAIN QUERY PLAN lines, or
// PostgreSQL's EXPLAIN of the statement prepared with the values as literals, one line per node.
QString queryPlan(Sql& sql, const QString& statement, const QVariantList& values);

// A connection to `database` with the schema migrated, for filling it and asking plans; null with
// `error` set when it cannot be opened.
std::unique_ptr<Sql> openMigrated(const TestDatabase& database, QString& error);
// Adds user number `n` (user<n>@example.org); in a fresh database its id is `n`.
void insertPlanUser(Sql& sql, int n);
