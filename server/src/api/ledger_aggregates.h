#pragma once

#include "http/router.h"

// The figures of a period, read from the ledger's checkpoints:
// GET /transactions/summary (count, income, expenses, net, balance before the period, categories),
// GET /analytics/trend (income and expenses per calendar month of the client's time zone),
// GET /analytics/categories (amount and count per category, largest first).
// Registered before the transaction routes, so /transactions/summary is not taken for an id.
void addLedgerAggregateRoutes(Router& router);
