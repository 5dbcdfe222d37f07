#pragma once

#include "http/router.h"

// GET /history/: the caller's journal, newest first, whole or (with "limit" or "before") in pages
// of {"items", "next"}; GET /history/count?since=: how many entries were written after an instant.
void addHistoryRoutes(Router& router);
