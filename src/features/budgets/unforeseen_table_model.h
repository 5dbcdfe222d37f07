#pragma once

#include "ui/record_list_model.h"
#include "unforeseen_rows.h"

#include <QtQml/qqmlregistration.h>

// The rows of the unforeseen-and-overruns table, matched across refetches by budget or transaction.
class UnforeseenTableModel : public RecordListModel<UnforeseenRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    using RecordListModel::RecordListModel;

protected:
    QString keyOf(const UnforeseenRow& record) const override { return record.key; }
};
