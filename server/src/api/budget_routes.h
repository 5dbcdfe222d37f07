#pragma once

#include "http/router.h"

// GET and POST /budgets/; GET, PUT and DELETE /budgets/{id}.
void addBudgetRoutes(Router& router);
