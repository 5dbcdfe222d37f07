#include "budget_form.h"

#include "budget_numbers.h"
#include "state/changed_elsewhere.h"

namespace {
struct BudgetValues {
    QString name;
    QString period;
    QString unit;
    double limit = 0.0;
    double quantity = 0.0;
    double unitPrice = 0.0;
};

// Hold their objects weakly: the dialog may close, and the application end, while they wait.
QCoro::Task<> updateBudget(QPointer<BudgetsRepository> repository, BudgetModel original,
                           BudgetValues values) {
    co_await dependency(repository)
        .update(original.id(), values.name, values.period, values.unit, values.limit, values.quantity,
                values.unitPrice, original.version());
}

QCoro::Task<> createBudget(QPointer<BudgetsRepository> repository, BudgetValues values, QByteArray key) {
    co_await dependency(repository)
        .create(values.name, values.period, values.unit, values.limit, values.quantity, values.unitPrice,
                key);
}

QCoro::Task<> removeBudget(QPointer<BudgetsRepository> repository, BudgetModel original) {
    co_await dependency(repository).remove(original.id(), original.version());
}
} // namespace

BudgetForm::BudgetForm(QObject* parent)
    : FormBase(parent) {
    connect(this, &FormBase::busyChanged, this, [this] {
        if (!busy())
            setRemoving(false);
    });
}

void BudgetForm::setRepository(BudgetsRepository* repository) {
    m_repository = repository;
    emit dependenciesChanged();
}

void BudgetForm::setQueries(QueryRegistry* queries) {
    m_queries = queries;
    emit dependenciesChanged();
}

void BudgetForm::setDialogs(DialogHost* dialogs) {
    m_dialogs = dialogs;
    emit dependenciesChanged();
}

QVariant BudgetForm::budget() const {
    return m_budget ? QVariant::fromValue(*m_budget) : QVariant();
}

void BudgetForm::setBudget(const QVariant& budget) {
    if (budget.metaType() != QMetaType::fromType<BudgetModel>()) {
        m_budget.reset();
        emit budgetChanged();
        return;
    }
    m_budget = budget.value<BudgetModel>();
    m_name = m_budget->name();
    m_unit = m_budget->unit();
    m_unitPrice = BudgetNumbers::shortest(m_budget->unitPrice());
    m_quantity = BudgetNumbers::shortest(m_budget->quantity());
    m_limit = BudgetNumbers::shortest(m_budget->limit());
    m_period = m_budget->period().isEmpty() ? QStringLiteral("Mois") : m_budget->period();
    emit budgetChanged();
    emit fieldsChanged();
}

void BudgetForm::setUnitPrice(const QString& text) {
    if (text == m_unitPrice)
        return;
    m_unitPrice = text;
    calculateTotal();
    emit fieldsChanged();
}

void BudgetForm::setQuantity(const QString& text) {
    if (text == m_quantity)
        return;
    m_quantity = text;
    calculateTotal();
    emit fieldsChanged();
}

void BudgetForm::setPeriod(const QString& period) {
    if (period == m_period)
        return;
    m_period = period;
    emit fieldsChanged();
}

int BudgetForm::periodIndex() const {
    return int(periodChoices().indexOf(m_period));
}

QStringList BudgetForm::periodChoices() {
    return {QStringLiteral("Jours"), QStringLiteral("Semaine"), QStringLiteral("Mois"),
            QStringLiteral("Année")};
}

void BudgetForm::calculateTotal() {
    const double total =
        BudgetNumbers::read(m_unitPrice).value_or(0.0) * BudgetNumbers::read(m_quantity).value_or(0.0);
    // A stored limit equal to the product keeps its own form ("30000.0"), so opening and touching an
    // untouched budget changes nothing.
    if (m_limit == BudgetNumbers::shortest(total))
        return;
    m_limit = BudgetNumbers::total(total);
}

bool BudgetForm::validate() {
    const auto invalidNumber = [](const QString& text) {
        return !text.isEmpty() && !BudgetNumbers::read(text) ? QStringLiteral("Invalide") : QString();
    };
    m_nameMessage = m_name.isEmpty() ? QStringLiteral("Requis") : QString();
    m_unitPriceMessage = invalidNumber(m_unitPrice);
    m_quantityMessage = invalidNumber(m_quantity);
    const std::optional<double> limit = BudgetNumbers::read(m_limit);
    m_limitMessage = !limit || *limit <= 0 ? QStringLiteral("Montant valide requis") : QString();
    emit validated();
    return m_nameMessage.isEmpty() && m_unitPriceMessage.isEmpty() && m_quantityMessage.isEmpty() &&
           m_limitMessage.isEmpty();
}

void BudgetForm::save() {
    if (busy() || !validate())
        return;
    if (m_budget)
        confirmThenSave();
    else
        submit();
}

QCoro::Task<> BudgetForm::confirmThenSave() {
    const QPointer<BudgetForm> self(this);
    const bool confirmed = co_await dependency(m_dialogs).confirm(
        QStringLiteral("Confirmer la modification"),
        QStringLiteral("Voulez-vous vraiment enregistrer les modifications de ce budget ?"),
        QStringLiteral("Enregistrer"));
    if (self && confirmed)
        self->submit();
}

QCoro::Task<> BudgetForm::action() {
    BudgetValues values{
        .name = m_name.trimmed(),
        .period = m_period,
        .unit = m_unit.trimmed(),
        .limit = BudgetNumbers::read(m_limit).value_or(0.0),
        .quantity = BudgetNumbers::read(m_quantity).value_or(0.0),
        .unitPrice = BudgetNumbers::read(m_unitPrice).value_or(0.0),
    };
    if (m_budget)
        return updateBudget(m_repository, *m_budget, std::move(values));
    const QByteArray key = m_createKey.forValues(
        {values.name, values.period, values.unit, values.limit, values.quantity, values.unitPrice});
    return createBudget(m_repository, std::move(values), key);
}

void BudgetForm::onFailure(const std::exception_ptr& failure) {
    m_current = currentAfterRefusal<BudgetModel>(failure);
    emit changedElsewhereChanged();
}

QString BudgetForm::failureText(const std::exception_ptr& failure) const {
    return m_current ? QStringLiteral("Ce budget a été modifié ailleurs.") : FormBase::failureText(failure);
}

void BudgetForm::reload() {
    if (!m_current || busy())
        return;
    setBudget(QVariant::fromValue(*std::exchange(m_current, std::nullopt)));
    setError(QString());
    emit changedElsewhereChanged();
}

void BudgetForm::onSuccess() {
    dependency(m_queries).budgetsProvider()->invalidate();
}

void BudgetForm::remove() {
    if (m_budget && !busy())
        confirmThenRemove();
}

QCoro::Task<> BudgetForm::confirmThenRemove() {
    const QPointer<BudgetForm> self(this);
    const bool confirmed =
        co_await dependency(m_dialogs).confirm(QStringLiteral("Confirmer la suppression"),
                                               QStringLiteral("Voulez-vous vraiment supprimer ce budget ?"),
                                               QStringLiteral("Supprimer"), DialogHost::Tone::Destructive);
    if (!self || !confirmed || self->busy())
        co_return;
    self->setRemoving(true);
    self->run([self] { return removeBudget(self->m_repository, *self->m_budget); },
              [self] {
                  dependency(self->m_queries).budgetsProvider()->invalidate();
                  emit self->removed();
              });
}

void BudgetForm::setRemoving(bool removing) {
    if (removing == m_removing)
        return;
    m_removing = removing;
    emit removingChanged();
}
