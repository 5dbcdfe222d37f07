#pragma once

#include "sql.h"

// How the database would run `statement` with `values`: SQLite's EXPLAIN QUERY PLAN lines, or
// PostgreSQL's EXPLAIN of the statement prepared with the values as literals, one line per node.
QString queryPlan(Sql& sql, const QString& statement, const QVariantList& values);
