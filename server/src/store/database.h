#pragma once

#include "sql.h"

#include <QString>
#include <memory>

// Opens a connection, named `connection`, to the database named by `location`: a
// "postgresql://" URL selects PostgreSQL, anything else is the path of a SQLite file, created
// with its folder when missing. Returns nullptr and sets `error` when the database cannot be
// opened; the error text never holds a password. The connection belongs to the calling thread.
std::unique_ptr<Sql> openDatabase(const QString& location, const QString& connection, QString& error);

bool isPostgresUrl(const QString& location);
