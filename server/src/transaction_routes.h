#pragma once

#include "router.h"

// GET and POST /transactions/; GET, PUT and DELETE /transactions/{id}.
void addTransactionRoutes(Router& router);
