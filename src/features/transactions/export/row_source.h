#pragma once

#include "features/transactions/transaction_row.h"

#include <QList>
#include <functional>
#include <optional>

// The rows of an export, a window at a time, in the list's order: each call gives the next window,
// nothing once the rows are over or the export stopped.
using RowSource = std::function<std::optional<QList<TransactionRow>>()>;
