#pragma once

#include "http/router.h"

// POST /auth/register, POST /auth/login, GET /auth/me, and the bearer-token check that every
// other user route goes through.
void addAuthRoutes(Router& router, qint64 tokenLifetimeMs);
