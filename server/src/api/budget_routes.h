#pragma once

#include "http/router.h"

#include <QJsonObject>

// GET and POST /budgets/; GET, PUT and DELETE /budgets/{id}.
void addBudgetRoutes(Router& router);

// Puts a budget taken from the trash back under its id, one version on, with its journal entry; runs
// in the caller's transaction. 409 when another budget has its name now. The reply is GET's.
Response restoreBudget(Sql& sql, const Caller& caller, qint64 id, const QJsonObject& record);
