#pragma once

#include <functional>

// Told after each written row how many of how many are done; returning false stops the writing.
using ExportProgress = std::function<bool(int done, int total)>;
