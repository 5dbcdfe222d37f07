#pragma once

#include "data/transaction_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// The labels the trend can be limited to: each distinct non-empty label of the transactions, in the
// order they first appear. A chosen label that the transactions no longer carry stays at the end,
// since it still limits the trend until another choice is made.
QStringList trendCategories(const QList<TransactionModel>& transactions, const QString& chosen);
