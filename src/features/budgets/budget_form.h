#pragma once

#include "budgets_repository.h"
#include "query/query_registry.h"
#include "records/budget.h"
#include "ui/create_key.h"
#include "ui/dialog_host.h"
#include "ui/form_base.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The budget dialog's state and rules: a new budget, or the given one to change or delete. The limit
// is computed from unit price × quantity whenever either text changes; saving an existing budget and
// deleting one ask for confirmation first. After a save or a delete the budgets, and what a rename
// carries along, are fetched again, even when the dialog closed while it waited.
class BudgetForm : public FormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        BudgetsRepository* repository READ repository WRITE setRepository NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(DialogHost* dialogs READ dialogs WRITE setDialogs NOTIFY dependenciesChanged REQUIRED)
    // A Budget to edit, or nothing for a new budget.
    Q_PROPERTY(QVariant budget READ budget WRITE setBudget NOTIFY budgetChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY budgetChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY fieldsChanged)
    // Shown under the designation while an existing budget is being renamed: its transactions follow.
    Q_PROPERTY(QString renameNotice READ renameNotice NOTIFY fieldsChanged)
    Q_PROPERTY(QString unit MEMBER m_unit NOTIFY fieldsChanged)
    Q_PROPERTY(QString unitPrice READ unitPrice WRITE setUnitPrice NOTIFY fieldsChanged)
    Q_PROPERTY(QString quantity READ quantity WRITE setQuantity NOTIFY fieldsChanged)
    Q_PROPERTY(QString limit READ limit NOTIFY fieldsChanged)
    Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY fieldsChanged)
    // The period among periodChoices, or -1 for a period read from the backend that is none of them.
    Q_PROPERTY(int periodIndex READ periodIndex NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList periodChoices READ periodChoices CONSTANT)
    Q_PROPERTY(QString nameMessage READ nameMessage NOTIFY validated)
    Q_PROPERTY(QString unitPriceMessage READ unitPriceMessage NOTIFY validated)
    Q_PROPERTY(QString quantityMessage READ quantityMessage NOTIFY validated)
    Q_PROPERTY(QString limitMessage READ limitMessage NOTIFY validated)
    // The last save or deletion was refused: the budget changed elsewhere since it was opened.
    Q_PROPERTY(bool changedElsewhere READ changedElsewhere NOTIFY changedElsewhereChanged)

public:
    explicit BudgetForm(QObject* parent = nullptr);

    BudgetsRepository* repository() const { return m_repository; }
    void setRepository(BudgetsRepository* repository);
    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    DialogHost* dialogs() const { return m_dialogs; }
    void setDialogs(DialogHost* dialogs);

    QVariant budget() const;
    // Fills the fields from the budget; the limit is taken as stored, not computed.
    void setBudget(const QVariant& budget);
    bool editing() const { return m_budget.has_value(); }

    const QString& unitPrice() const { return m_unitPrice; }
    void setUnitPrice(const QString& text);
    const QString& quantity() const { return m_quantity; }
    void setQuantity(const QString& text);
    const QString& limit() const { return m_limit; }
    const QString& period() const { return m_period; }
    void setPeriod(const QString& period);
    int periodIndex() const;
    static QStringList periodChoices();

    const QString& nameMessage() const { return m_nameMessage; }
    const QString& unitPriceMessage() const { return m_unitPriceMessage; }
    const QString& quantityMessage() const { return m_quantityMessage; }
    const QString& limitMessage() const { return m_limitMessage; }
    // Empty unless the designation of an existing budget changed.
    QString renameNotice() const;

    // Sets the message under each field; true when all pass.
    Q_INVOKABLE bool validate() override;
    // A new budget with anything typed or another period; an edit whose values differ from the
    // budget's.
    bool modified() const override;
    bool changedElsewhere() const { return m_current.has_value(); }
    // After a refusal: shows the budget as it is now, which the next save or deletion applies to.
    Q_INVOKABLE void reload();

signals:
    void dependenciesChanged();
    void budgetChanged();
    void fieldsChanged();
    void validated();
    void changedElsewhereChanged();

protected:
    // For an existing budget, submit() and remove() ask the confirmation first.
    QCoro::Task<bool> confirmation() override;
    QCoro::Task<> action() override;
    bool canRemove() const override { return m_budget.has_value(); }
    QCoro::Task<bool> removalConfirmation() override;
    QCoro::Task<> removal() override;
    void onFailure(const std::exception_ptr& failure) override;
    QString failureText(const std::exception_ptr& failure) const override;

private:
    // Writes unit price × quantity into the limit, unless the limit already shows that number.
    void calculateTotal();
    // The question before saving an existing budget, after the rename notice when there is one.
    QString confirmationText() const;

    QPointer<BudgetsRepository> m_repository;
    QPointer<QueryRegistry> m_queries;
    QPointer<DialogHost> m_dialogs;
    std::optional<Budget> m_budget;
    QString m_name;
    QString m_unit;
    QString m_unitPrice;
    QString m_quantity;
    QString m_limit;
    QString m_period = QStringLiteral("Mois");
    QString m_nameMessage;
    QString m_unitPriceMessage;
    QString m_quantityMessage;
    QString m_limitMessage;
    CreateKey m_createKey;
    // The budget as the backend holds it now, after a refusal.
    std::optional<Budget> m_current;
};
