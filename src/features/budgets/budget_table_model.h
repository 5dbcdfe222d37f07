#pragma once

#include "data/budget_model.h"
#include "state/record_list_model.h"

#include <QtQml/qqmlregistration.h>

// The budgets a screen lists, one row per record, matched by id across refetches.
class BudgetTableModel : public RecordListModel<BudgetModel> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    using RecordListModel::RecordListModel;

protected:
    QString keyOf(const BudgetModel& record) const override { return record.id(); }
};
