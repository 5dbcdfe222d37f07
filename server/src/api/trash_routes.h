#pragma once

#include "http/router.h"

// GET /trash/; POST /trash/{kind}/{id}/restore; DELETE /trash/{kind}/{id}.
void addTrashRoutes(Router& router);
