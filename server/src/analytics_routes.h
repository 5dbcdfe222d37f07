#pragma once

#include "router.h"

// GET /analytics/summary.
void addAnalyticsRoutes(Router& router);
