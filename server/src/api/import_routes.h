#pragma once

#include "http/router.h"

// POST /transactions/batch, POST /transactions/import-check and DELETE /imports/{id}: the rows of a bank
// statement added in batches under one import, checked beforehand for rows already there, and the whole
// import undone.
void addImportRoutes(Router& router);

// The body limit of POST /transactions/batch and /transactions/import-check, larger than every other
// route's: they take a thousand records.
inline constexpr qint64 batchBodyBytes = 1024 * 1024;
