#pragma once

#include "router.h"
#include "sql.h"

// GET /analytics/summary.
void addAnalyticsRoutes(Router& router, Sql& sql);
