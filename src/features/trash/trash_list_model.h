#pragma once

#include "trash_item.h"
#include "ui/record_list_model.h"

#include <QtQml/qqmlregistration.h>

// The deleted records a screen lists, newest deletion first, matched by kind and id across reads.
class TrashListModel : public RecordListModel<TrashItem> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    using RecordListModel::RecordListModel;

protected:
    QString keyOf(const TrashItem& record) const override { return record.key(); }
};
