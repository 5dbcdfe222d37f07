#pragma once

#include "sql.h"

// Brings the schema up to the newest version, one recorded step at a time, inside one
// transaction. On PostgreSQL an advisory lock keeps two starting servers from racing.
void migrate(Sql& sql);

int schemaVersion(Sql& sql);
