#pragma once

#include "http/router.h"

// GET and POST /transactions/; GET, PUT and DELETE /transactions/{id}.
void addTransactionRoutes(Router& router);
