#include "budget_form.h"

#include "budget_numbers.h"
#include "core/amount_bound.h"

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
QCoro::Task<> saveBudget(QPointer<BudgetsRepository> repository, std::optional<QString> id,
                         BudgetValues values) {
    if (id) {
        co_await dependency(repository)
            .update(*id, values.name, values.period, values.unit, values.limit, values.quantity,
                    values.unitPrice);
    } else {
        co_await dependency(repository)
            .create(values.name, values.period, values.unit, values.limit, values.quantity, values.unitPrice);
    }
}

QCoro::Task<> removeBudget(QPointer<BudgetsRepository> repository, QString id) {
    co_await dependency(repository).remove(id);
}
} // namespace

BudgetForm::BudgetForm(QObject* parent)
    : FormBase(parent) {
    connect(this, &BudgetForm::fieldsChanged, this, &FormBase::modifiedChanged);
    connect(this, &BudgetForm::budgetChanged, this, &FormBase::modifiedChanged);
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

bool BudgetForm::modified() const {
    if (!m_budget) {
        return !m_name.isEmpty() || !m_unit.isEmpty() || !m_unitPrice.isEmpty() || !m_quantity.isEmpty() ||
               m_period != QStringLiteral("Mois");
    }
    const QString storedPeriod = m_budget->period().isEmpty() ? QStringLiteral("Mois") : m_budget->period();
    return m_name != m_budget->name() || m_unit != m_budget->unit() ||
           BudgetNumbers::read(m_unitPrice) != m_budget->unitPrice() ||
           BudgetNumbers::read(m_quantity) != m_budget->quantity() || m_period != storedPeriod;
}

bool BudgetForm::validate() {
    const auto invalidNumber = [](const QString& text, const QString& label) {
        if (text.isEmpty())
            return QString();
        const std::optional<double> value = BudgetNumbers::read(text);
        return !value                       ? QStringLiteral("Invalide")
               : !AmountBound::fits(*value) ? AmountBound::tooLargeText(label)
                                            : QString();
    };
    m_nameMessage = m_name.isEmpty() ? QStringLiteral("Requis") : QString();
    m_unitPriceMessage = invalidNumber(m_unitPrice, QStringLiteral("Prix unitaire"));
    m_quantityMessage = invalidNumber(m_quantity, QStringLiteral("Effectif"));
    const std::optional<double> limit = BudgetNumbers::read(m_limit);
    m_limitMessage = !limit || *limit <= 0        ? QStringLiteral("Montant valide requis")
                     : !AmountBound::fits(*limit) ? AmountBound::tooLargeText(QStringLiteral("Prix total"))
                                                  : QString();
    emit validated();
    return m_nameMessage.isEmpty() && m_unitPriceMessage.isEmpty() && m_quantityMessage.isEmpty() &&
           m_limitMessage.isEmpty();
}

QCoro::Task<bool> BudgetForm::confirmation() {
    if (!m_budget)
        co_return true;
    co_return co_await dependency(m_dialogs).confirm(
        QStringLiteral("Confirmer la modification"),
        QStringLiteral("Voulez-vous vraiment enregistrer les modifications de ce budget ?"),
        QStringLiteral("Enregistrer"));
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
    return saveBudget(m_repository, m_budget ? std::optional<QString>(m_budget->id()) : std::nullopt,
                      std::move(values));
}

void BudgetForm::onSuccess() {
    dependency(m_queries).budgetsProvider()->invalidate();
}

QCoro::Task<bool> BudgetForm::removalConfirmation() {
    return dependency(m_dialogs).confirm(QStringLiteral("Confirmer la suppression"),
                                         QStringLiteral("Voulez-vous vraiment supprimer ce budget ?"),
                                         QStringLiteral("Supprimer"), DialogHost::Tone::Destructive);
}

QCoro::Task<> BudgetForm::removal() {
    return removeBudget(m_repository, m_budget->id());
}

void BudgetForm::onRemoved() {
    dependency(m_queries).budgetsProvider()->invalidate();
}
