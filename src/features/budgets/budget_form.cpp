/*
 * Edits, creates and removes one budget from the texts of a form. A loaded budget selects edit
 * mode, its absence create mode, and that choice runs through modified(), confirmation() and
 * action(). The limit is not typed here but follows from unit price and quantity through
 * calculateTotal(). Requests run in free coroutines that own copies of their data and do not
 * depend on the form's lifetime. A refusal may bring the current record along, which reload() then
 * puts into the form.
 */
#include "budget_form.h"

#include "features/trash/trash_item.h"
#include "format/amount_bound.h"
#include "format/decimal_text.h"
#include "ui/changed_elsewhere.h"

namespace {
// The computed total as the form shows it: two decimals, a final ".00" dropped (30000, 37.50, 0).
QString totalText(double value) {
    QString text = QString::number(value, 'f', 2);
    if (text.endsWith(QStringLiteral(".00")))
        text.chop(3);
    return text;
}

// The parsed fields as one value, copied into the coroutine so that later typing cannot alter a
// request under way.
struct BudgetValues {
    QString name;
    QString period;
    QString unit;
    double limit = 0.0;
    double quantity = 0.0;
    double unitPrice = 0.0;
};

// Hold their objects weakly: the dialog may close, and the application end, while they wait. The
// lists refresh after a success even when the dialog closed in the meantime.
QCoro::Task<> updateBudget(QPointer<BudgetsRepository> repository, QPointer<QueryRegistry> queries,
                           Budget original, BudgetValues values) {
    // Looked up before the request is sent; the result is not needed yet.
    dependency(queries);
    co_await dependency(repository)
        .update(original.id(), values.name, values.period, values.unit, values.limit, values.quantity,
                values.unitPrice, original.version());
    // Reached only when the request did not throw, so a failed update refreshes nothing. The
    // pointer is tested again because the registry may have gone during the wait.
    if (queries)
        queries->budgetChanged();
}

QCoro::Task<> createBudget(QPointer<BudgetsRepository> repository, QPointer<QueryRegistry> queries,
                           BudgetValues values, QByteArray key) {
    dependency(queries);
    co_await dependency(repository)
        .create(values.name, values.period, values.unit, values.limit, values.quantity, values.unitPrice,
                key);
    if (queries)
        queries->budgetChanged();
}

QCoro::Task<> removeBudget(QPointer<BudgetsRepository> repository, QPointer<QueryRegistry> queries,
                           Budget original) {
    dependency(queries);
    // The version sent is that of the record the form was filled from, as with an update.
    co_await dependency(repository).remove(original.id(), original.version());
    if (queries) {
        queries->budgetChanged();
        queries->announceTrashed(TrashItem::budgetKind, original.id());
    }
}
} // namespace

BudgetForm::BudgetForm(QObject* parent)
    : FormBase(parent) {
    // modified() compares the fields with the stored budget, so a change on either side can alter
    // its answer.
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
    // An empty variant stands for create mode.
    return m_budget ? QVariant::fromValue(*m_budget) : QVariant();
}

void BudgetForm::setBudget(const QVariant& budget) {
    // The type must be exactly Budget. Anything else, undefined included, switches to create mode
    // and leaves the field texts as they are.
    if (budget.metaType() != QMetaType::fromType<Budget>()) {
        m_budget.reset();
        emit budgetChanged();
        return;
    }
    m_budget = budget.value<Budget>();
    // The members are set directly, not through the setters, so calculateTotal() does not run and
    // the stored limit is shown even when it is not price times quantity. Both signals wait until
    // all fields are filled, so no listener compares a half-loaded form.
    m_name = m_budget->name();
    m_unit = m_budget->unit();
    m_unitPrice = DecimalText::shortest(m_budget->unitPrice());
    m_quantity = DecimalText::shortest(m_budget->quantity());
    m_limit = DecimalText::shortest(m_budget->limit());
    m_period = m_budget->period().isEmpty() ? QStringLiteral("Mois") : m_budget->period();
    emit budgetChanged();
    emit fieldsChanged();
}

void BudgetForm::setUnitPrice(const QString& text) {
    if (text == m_unitPrice)
        return;
    m_unitPrice = text;
    // Runs before the signal, so that listeners read the new total together with the new price.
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
    // Gives -1 for a stored period that is not among the choices.
    return int(periodChoices().indexOf(m_period));
}

QStringList BudgetForm::periodChoices() {
    return {QStringLiteral("Jours"), QStringLiteral("Semaine"), QStringLiteral("Mois"),
            QStringLiteral("Année")};
}

void BudgetForm::calculateTotal() {
    // Empty or unreadable text counts as 0. In a new budget a price without a quantity therefore
    // makes the total "0", which validate() refuses; 12.5 times 3 makes it "37.50".
    const double unitPrice = DecimalText::read(m_unitPrice).value_or(0.0);
    const double quantity = DecimalText::read(m_quantity).value_or(0.0);
    // A budget stored with a limit alone keeps it until the user has typed both factors.
    if (m_budget && m_budget->unitPrice() == 0 && m_budget->quantity() == 0 &&
        (unitPrice == 0 || quantity == 0)) {
        // Restores the limit as well as keeping it. With 500 stored and no factors, a price of 20
        // leaves 500, a quantity of 3 then makes it 60, and clearing the quantity brings 500 back.
        m_limit = DecimalText::shortest(m_budget->limit());
        return;
    }
    const double total = unitPrice * quantity;
    // A stored limit equal to the product keeps its own form ("30000.0"), so opening and touching an
    // untouched budget changes nothing.
    if (m_limit == DecimalText::shortest(total))
        return;
    m_limit = totalText(total);
}

bool BudgetForm::modified() const {
    // A new budget is compared with the blank form, whose period is "Mois". The limit is left out
    // in both modes because it follows from the other fields.
    if (!m_budget) {
        return !m_name.isEmpty() || !m_unit.isEmpty() || !m_unitPrice.isEmpty() || !m_quantity.isEmpty() ||
               m_period != QStringLiteral("Mois");
    }
    // The same replacement as in setBudget(); without it a budget stored with no period would
    // count as modified as soon as it is opened.
    const QString storedPeriod = m_budget->period().isEmpty() ? QStringLiteral("Mois") : m_budget->period();
    // Numbers are compared by value, so "30000" equals a stored 30000.0. Text that reads as no
    // number differs from every stored value and counts as a change.
    return m_name != m_budget->name() || m_unit != m_budget->unit() ||
           DecimalText::read(m_unitPrice) != m_budget->unitPrice() ||
           DecimalText::read(m_quantity) != m_budget->quantity() || m_period != storedPeriod;
}

bool BudgetForm::validate() {
    const auto invalidNumber = [](const QString& text, const QString& label) {
        // Price and quantity are optional, so empty text passes here and action() sends it as 0.
        if (text.isEmpty())
            return QString();
        const std::optional<double> value = DecimalText::read(text);
        // The missing value is tested first, so the bound is only checked on a number that exists.
        return !value                       ? QStringLiteral("Invalide")
               : !AmountBound::fits(*value) ? AmountBound::tooLargeText(label)
                                            : QString();
    };
    m_nameMessage = m_name.trimmed().isEmpty() ? QStringLiteral("Requis") : QString();
    m_unitPriceMessage = invalidNumber(m_unitPrice, QStringLiteral("Prix unitaire"));
    m_quantityMessage = invalidNumber(m_quantity, QStringLiteral("Effectif"));
    const std::optional<double> limit = DecimalText::read(m_limit);
    // The limit is required, unlike its factors: no number, 0 and a negative amount get the same
    // message.
    m_limitMessage = !limit || *limit <= 0        ? QStringLiteral("Montant valide requis")
                     : !AmountBound::fits(*limit) ? AmountBound::tooLargeText(QStringLiteral("Prix total"))
                                                  : QString();
    // Emitted on success too, so that messages from an earlier attempt disappear.
    emit validated();
    return m_nameMessage.isEmpty() && m_unitPriceMessage.isEmpty() && m_quantityMessage.isEmpty() &&
           m_limitMessage.isEmpty();
}

QCoro::Task<bool> BudgetForm::confirmation() {
    // Creating overwrites nothing, so it goes ahead without a question.
    if (!m_budget)
        co_return true;
    co_return co_await dependency(m_dialogs).confirm(QStringLiteral("Confirmer la modification"),
                                                     confirmationText(), QStringLiteral("Enregistrer"));
}

QString BudgetForm::renameNotice() const {
    // Compares the trimmed name because that is what action() sends. A space typed after the name
    // makes modified() true but renames nothing, so no notice appears.
    if (!m_budget || m_name.trimmed() == m_budget->name())
        return {};
    return QStringLiteral("Les transactions « %1 » de ce budget seront renommées en « %2 ».")
        .arg(m_budget->name(), m_name.trimmed());
}

QString BudgetForm::confirmationText() const {
    const QString question =
        QStringLiteral("Voulez-vous vraiment enregistrer les modifications de ce budget ?");
    const QString notice = renameNotice();
    // The notice comes first, on its own line, so the question stays last.
    return notice.isEmpty() ? question : notice + QLatin1Char('\n') + question;
}

// Not a coroutine itself: it reads the fields at once and returns the task of a free function, so
// nothing that runs after a wait touches this form.
QCoro::Task<> BudgetForm::action() {
    BudgetValues values{
        .name = m_name.trimmed(),
        .period = m_period,
        .unit = m_unit.trimmed(),
        .limit = DecimalText::read(m_limit).value_or(0.0),
        .quantity = DecimalText::read(m_quantity).value_or(0.0),
        .unitPrice = DecimalText::read(m_unitPrice).value_or(0.0),
    };
    if (m_budget)
        return updateBudget(m_repository, m_queries, *m_budget, std::move(values));
    // The key must be taken before the values are moved into the call below.
    const QByteArray key = m_createKey.forValues(
        {values.name, values.period, values.unit, values.limit, values.quantity, values.unitPrice});
    return createBudget(m_repository, m_queries, std::move(values), key);
}

void BudgetForm::onFailure(const std::exception_ptr& failure) {
    // Replaced on every failure, so a record kept from an earlier refusal does not colour a later,
    // unrelated error. failureText() chooses its sentence from this member and so has to be called
    // after this method.
    m_current = currentAfterRefusal<Budget>(failure);
    emit changedElsewhereChanged();
}

QString BudgetForm::failureText(const std::exception_ptr& failure) const {
    return m_current ? QStringLiteral("Ce budget a été modifié ailleurs.") : FormBase::failureText(failure);
}

void BudgetForm::reload() {
    if (!m_current || busy())
        return;
    // The record is taken out of m_current before setBudget() emits, so its listeners no longer
    // find one waiting. The typed texts are overwritten, and the next save carries the version of
    // the reloaded record.
    setBudget(QVariant::fromValue(*std::exchange(m_current, std::nullopt)));
    setError(QString());
    emit changedElsewhereChanged();
}

QCoro::Task<bool> BudgetForm::removalConfirmation() {
    return dependency(m_dialogs).confirm(QStringLiteral("Confirmer la suppression"),
                                         QStringLiteral("Voulez-vous vraiment supprimer ce budget ?"),
                                         QStringLiteral("Supprimer"), DialogHost::Tone::Destructive);
}

QCoro::Task<> BudgetForm::removal() {
    // Needs a loaded budget, as the optional is read without a test. The stored record is copied
    // into the task, so unsaved edits play no part in the removal.
    return removeBudget(m_repository, m_queries, *m_budget);
}
