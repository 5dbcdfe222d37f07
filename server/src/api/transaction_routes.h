#pragma once

#include "http/router.h"

#include <QJsonObject>

// GET and POST /transactions/; GET, PUT and DELETE /transactions/{id}.
void addTransactionRoutes(Router& router);

// Puts a transaction taken from the trash back under its id, one version on, with its journal entry and
// its place in the ledger's checkpoints; runs in the caller's transaction. The reply is GET's.
Response restoreTransaction(Sql& sql, const Caller& caller, qint64 id, const QJsonObject& record);
