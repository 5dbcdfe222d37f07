#pragma once

#include "router.h"

// Replaces a large reply's body by its gzip form, with "Content-Encoding: gzip", when the request's
// Accept-Encoding admits gzip; small replies and clients that do not ask go out as they are. Every
// reply says that it varies with Accept-Encoding, so a cache never serves one form for the other.
void compressForClient(const Request& request, Response& response);
