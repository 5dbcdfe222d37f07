#pragma once

#include "journal_list_model.h"

#include <QtQml/qqmlregistration.h>

// The journal screen's entries: the pages read so far. A view that reaches the last row asks for
// more through fetchMore(), which the owner answers by reading the next page.
class JournalPagesModel : public JournalListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the journal screen's view model")

public:
    using JournalListModel::JournalListModel;

    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && m_more; }
    void fetchMore(const QModelIndex& parent) override {
        if (canFetchMore(parent))
            emit moreWanted();
    }
    // Whether a page follows the last one read and no read of it is under way.
    void setMore(bool more) { m_more = more; }

signals:
    void moreWanted();

private:
    bool m_more = false;
};
