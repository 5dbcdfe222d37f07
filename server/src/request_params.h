#pragma once

#include "router.h"

// An item id from a path; anything but a positive integer is a record that does not exist (404).
qint64 pathId(const Request& request);

// Reads a non-negative integer query parameter, `fallback` when absent; 422 otherwise.
qint64 queryCount(const Request& request, const QString& key, qint64 fallback);
