#pragma once

#include "http/router.h"

// GET /openapi.json: the OpenAPI document of this API, without authentication.
void addContractRoutes(Router& router);
