#include "transaction_form.h"

#include "core/amount_bound.h"
#include "core/decimal_text.h"
#include "state/dependency_slot.h"

#include <QVariantMap>

namespace {
const QString required = QStringLiteral("Requis");
const QUrl datePicker(QStringLiteral("qrc:/qt/qml/Mivora/qml/features/transactions/DatePickerDialog.qml"));

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

TransactionForm::TransactionForm(QObject* parent)
    : FormBase(parent)
    , m_date(QDateTime::currentDateTime())
    , m_openedDate(m_date) {
    connect(this, &TransactionForm::fieldsChanged, this, &FormBase::modifiedChanged);
    connect(this, &TransactionForm::fieldsChanged, this, &TransactionForm::budgetsChanged);
}

TransactionForm::~TransactionForm() {
    if (BudgetsQuery* current = budgetsQuery())
        current->disconnect(this);
}

void TransactionForm::setRepository(TransactionsRepository* repository) {
    if (repository == m_repository)
        return;
    m_repository = repository;
    emit dependenciesChanged();
}

void TransactionForm::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    if (BudgetsQuery* old = budgetsQuery())
        old->disconnect(this);
    m_queries = queries;
    if (BudgetsQuery* current = budgetsQuery()) {
        connect(current, &QueryBase::dataChanged, this, &TransactionForm::budgetsLanded);
        connect(current, &QueryBase::errorChanged, this, &TransactionForm::budgetsChanged);
    }
    m_budgetsWatch.setQuery(budgetsQuery());
    emit dependenciesChanged();
    budgetsLanded();
}

void TransactionForm::setDialogs(DialogHost* dialogs) {
    if (dialogs == m_dialogs)
        return;
    m_dialogs = dialogs;
    emit dependenciesChanged();
}

void TransactionForm::setAuth(AuthNotifier* auth) {
    const bool replaced = replaceDependency(this, m_auth, auth, [this](AuthNotifier* next) {
        connect(next, &AuthNotifier::changed, this, &TransactionForm::currencyChanged);
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    emit currencyChanged();
}

QVariant TransactionForm::transaction() const {
    return m_original ? QVariant::fromValue(*m_original) : QVariant();
}

void TransactionForm::setTransaction(const QVariant& transaction) {
    if (transaction.metaType() != QMetaType::fromType<TransactionModel>())
        return;
    const auto record = transaction.value<TransactionModel>();
    m_original = record;
    m_category = record.category();
    m_note = record.note();
    m_amount = DecimalText::shortest(record.amount());
    m_date = record.isoDate();
    m_type = record.type();
    m_isImprevu = record.isImprevu();
    m_manualEntry = false;
    emit modeChanged();
    emit fieldsChanged();
    budgetsLanded();
}

void TransactionForm::setInitialType(const QString& type) {
    if (type == m_initialType)
        return;
    m_initialType = type;
    if (!m_original)
        setIncome(type == QLatin1String("income"));
    emit modeChanged();
}

QString TransactionForm::title() const {
    return editing() ? QStringLiteral("Modifier transaction") : QStringLiteral("Nouvelle transaction");
}

QString TransactionForm::saveLabel() const {
    return editing() ? QStringLiteral("MODIFIER") : QStringLiteral("AJOUTER");
}

void TransactionForm::setCategory(const QString& category) {
    if (category == m_category)
        return;
    m_category = category;
    emit fieldsChanged();
}

void TransactionForm::setNote(const QString& note) {
    if (note == m_note)
        return;
    m_note = note;
    emit fieldsChanged();
}

void TransactionForm::setAmount(const QString& amount) {
    if (amount == m_amount)
        return;
    m_amount = amount;
    emit fieldsChanged();
}

QString TransactionForm::dateText() const {
    // The date's own fields, not converted: a UTC date shows its UTC hours.
    const QDateTime& value = m_date.dateTime;
    const QDate day = value.date();
    const QTime time = value.time();
    return QString::number(day.year()) + QLatin1Char('-') + twoDigits(day.month()) + QLatin1Char('-') +
           twoDigits(day.day()) + QLatin1Char(' ') + twoDigits(time.hour()) + QLatin1Char(':') +
           twoDigits(time.minute());
}

void TransactionForm::setIncome(bool income) {
    const TransactionType type = income ? TransactionType::Income : TransactionType::Expense;
    if (type == m_type)
        return;
    m_type = type;
    emit fieldsChanged();
    budgetsLanded();
}

BudgetsQuery* TransactionForm::budgetsQuery() const {
    return m_queries ? m_queries->budgetsProvider() : nullptr;
}

QueryBase* TransactionForm::budgets() const {
    return budgetsQuery();
}

QStringList TransactionForm::budgetNames() const {
    QStringList names;
    const BudgetsQuery* query = budgetsQuery();
    if (!query || !query->value())
        return names;
    for (const BudgetModel& budget : *query->value())
        names.append(budget.name());
    return names;
}

bool TransactionForm::showsBudgetChoice() const {
    const BudgetsQuery* query = budgetsQuery();
    return !showsFreeLabel() && query && !query->hasError() && !budgetNames().isEmpty();
}

QStringList TransactionForm::budgetChoices() const {
    QStringList choices = budgetNames();
    choices.append(QStringLiteral("Imprévu"));
    return choices;
}

int TransactionForm::budgetChoice() const {
    const QStringList names = budgetNames();
    if (m_isImprevu || m_category == imprevu)
        return int(names.size());
    // Budgets sharing a name show the first of them as chosen.
    return m_category.isEmpty() ? -1 : int(names.indexOf(m_category));
}

void TransactionForm::chooseBudget(int index) {
    const QStringList names = budgetNames();
    if (index < 0 || index > names.size())
        return;
    const bool unforeseen = index == names.size();
    m_isImprevu = unforeseen;
    m_category = unforeseen ? QString() : names.at(index);
    emit fieldsChanged();
}

void TransactionForm::enterManually() {
    m_category.clear();
    m_manualEntry = true;
    emit fieldsChanged();
}

void TransactionForm::chooseFromBudgets() {
    m_manualEntry = false;
    m_isImprevu = false;
    emit fieldsChanged();
    budgetsLanded();
}

void TransactionForm::budgetsLanded() {
    emit budgetsChanged();
    const BudgetsQuery* query = budgetsQuery();
    const bool noBudgets = query && !query->hasError() && query->value() && query->value()->isEmpty();
    if (showsFreeLabel() || !noBudgets)
        return;
    // With no budget to choose from, the label is typed: once the dialog has been drawn, and only if
    // nothing changed in between.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const BudgetsQuery* current = budgetsQuery();
            if (!showsFreeLabel() && current && current->value() && current->value()->isEmpty()) {
                m_manualEntry = true;
                emit fieldsChanged();
            }
        },
        Qt::QueuedConnection);
}

void TransactionForm::pickDate() {
    openDatePicker();
}

QCoro::Task<> TransactionForm::openDatePicker() {
    const QPointer<TransactionForm> self(this);
    const QDate shown = m_date.dateTime.date();
    const QVariantMap shownDay{{QStringLiteral("year"), shown.year()},
                               {QStringLiteral("month"), shown.month()},
                               {QStringLiteral("day"), shown.day()}};
    const QVariant result = co_await dependency(m_dialogs).open(datePicker, shownDay);
    if (self && result.typeId() == QMetaType::QString)
        setDay(QDate::fromString(result.toString(), Qt::ISODate));
}

void TransactionForm::setDay(QDate day) {
    if (!day.isValid())
        return;
    m_date = IsoDateTime(QDateTime(day, QTime(0, 0)));
    emit fieldsChanged();
}

QString TransactionForm::amountLabel() const {
    const QString currency =
        m_auth && m_auth->state().hasUser() ? m_auth->state().user()->currency() : QStringLiteral("Ar");
    return QStringLiteral("Montant (%1)").arg(currency);
}

QString TransactionForm::noteHelper() const {
    return m_isImprevu ? QStringLiteral("L'observation est obligatoire pour les imprévus")
                       : QStringLiteral("Observation optionnelle");
}

bool TransactionForm::modified() const {
    if (!m_original) {
        return !m_category.isEmpty() || !m_note.isEmpty() || !m_amount.isEmpty() || m_isImprevu ||
               m_date != m_openedDate;
    }
    return m_category != m_original->category() || m_note != m_original->note() ||
           DecimalText::read(m_amount) != m_original->amount() || m_date != m_original->isoDate() ||
           m_type != m_original->type() || m_isImprevu != m_original->isImprevu();
}

bool TransactionForm::validate() {
    const bool labelTyped = showsFreeLabel() || showsImprevuLabel();
    m_categoryMessage = labelTyped && m_category.isEmpty() ? required : QString();
    m_budgetMessage = showsBudgetChoice() && budgetChoice() < 0 ? required : QString();
    const std::optional<double> amount = DecimalText::read(m_amount);
    m_amountMessage = !amount                       ? QStringLiteral("Nombre valide requis")
                      : !AmountBound::fits(*amount) ? AmountBound::tooLargeText(QStringLiteral("Montant"))
                                                    : QString();
    m_noteMessage =
        m_isImprevu && m_note.isEmpty() ? QStringLiteral("Observation requise pour les imprévus") : QString();
    emit validated();
    return m_categoryMessage.isEmpty() && m_budgetMessage.isEmpty() && m_amountMessage.isEmpty() &&
           m_noteMessage.isEmpty();
}

QCoro::Task<bool> TransactionForm::confirmation() {
    if (!editing())
        co_return true;
    co_return co_await dependency(m_dialogs).confirm(
        QStringLiteral("Confirmer la modification"),
        QStringLiteral("Voulez-vous vraiment enregistrer les modifications de cette transaction ?"),
        QStringLiteral("Enregistrer"));
}

QCoro::Task<> TransactionForm::action() {
    TransactionsRepository& repository = dependency(m_repository);
    dependency(m_queries); // onSuccess() refreshes through it: fail before sending rather than after
    const QString category = m_category.trimmed();
    const QString note = m_note.trimmed();
    const IsoDateTime date = m_date;
    const double amount = DecimalText::read(m_amount).value_or(0.0);
    const TransactionType type = m_type;
    const bool isImprevu = m_isImprevu;
    if (m_original)
        co_await repository.update(m_original->id(), category, note, date, amount, type, isImprevu);
    else
        co_await repository.create(category, note, date, amount, type, isImprevu);
}

void TransactionForm::onSuccess() {
    m_queries->transactionSaved();
}

QCoro::Task<bool> TransactionForm::removalConfirmation() {
    return dependency(m_dialogs).confirm(QStringLiteral("Confirmer la suppression"),
                                         QStringLiteral("Voulez-vous vraiment supprimer cette transaction ?"),
                                         QStringLiteral("Supprimer"), DialogHost::Tone::Destructive);
}

QCoro::Task<> TransactionForm::removal() {
    TransactionsRepository& repository = dependency(m_repository);
    dependency(m_queries); // the refresh after the deletion goes through it
    return repository.remove(m_original->id());
}

void TransactionForm::onRemoved() {
    m_queries->transactionDeleted();
}
