#pragma once

#include "budget_figures.h"
#include "records/budget.h"
#include "ui/record_list_model.h"

#include <QtQml/qqmlregistration.h>

// The budgets a screen lists, one row per record, matched by id across refetches. Besides the record,
// a row gives its "line": the consumption block written in the current currency.
class BudgetTableModel : public RecordListModel<Budget> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    enum LineRoles { LineRole = RecordRole + 1 };

    using RecordListModel::RecordListModel;

    // Rewrites every row's amounts in `currency`.
    void setCurrency(const QString& currency);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const Budget& record) const override { return record.id(); }

private:
    QString m_currency = QStringLiteral("Ar");
};
