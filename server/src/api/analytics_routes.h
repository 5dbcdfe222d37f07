#pragma once

#include "http/router.h"

// GET /analytics/summary.
void addAnalyticsRoutes(Router& router);
