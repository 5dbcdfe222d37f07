#pragma once

#include "data/transaction_model.h"
#include "state/record_list_model.h"

#include <QtQml/qqmlregistration.h>

// The transactions a screen lists, one row per record, matched by id across refetches.
class TransactionTableModel : public RecordListModel<TransactionModel> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    using RecordListModel::RecordListModel;

protected:
    QString keyOf(const TransactionModel& record) const override { return record.id(); }
};
