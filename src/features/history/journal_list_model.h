#pragma once

#include "records/journal_entry.h"
#include "ui/record_list_model.h"

#include <QtQml/qqmlregistration.h>

// The journal entries a screen lists, in the backend's order, matched by id across refetches.
class JournalListModel : public RecordListModel<JournalEntry> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    using RecordListModel::RecordListModel;

protected:
    QString keyOf(const JournalEntry& record) const override { return record.id; }
};
