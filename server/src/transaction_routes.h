#pragma once

#include "router.h"
#include "sql.h"

// GET and POST /transactions/; GET, PUT and DELETE /transactions/{id}.
void addTransactionRoutes(Router& router, Sql& sql);
