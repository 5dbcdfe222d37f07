/*
 * Holds the state of a dialog that creates, edits or deletes one transaction. Amount and time stay
 * as typed text and are parsed when needed; m_original holds the record being edited and is empty
 * for a new one. Field changes emit fieldsChanged, which the constructor relays to the modified
 * and budget signals. Budgets arrive through a watch, and budgetsLanded turns to a typed label
 * when there are none to choose. When a failed save yields the record's current state, m_current
 * keeps it for reload to take in.
 */
#include "transaction_form.h"

#include "async/detached.h"
#include "features/trash/trash_item.h"
#include "format/amount_bound.h"
#include "format/decimal_text.h"
#include "ui/changed_elsewhere.h"
#include "ui/dependency_slot.h"

#include <QRegularExpression>
#include <QVariantMap>

namespace {
// Holds its objects weakly: the dialog may close, and the application end, while it waits. The lists
// refresh after a success even when the dialog closed in the meantime.
QCoro::Task<> removeTransaction(QPointer<TransactionsRepository> repository, QPointer<QueryRegistry> queries,
                                QString id, qint64 version) {
    dependency(queries);
    // The id and version are the coroutine's own copies, so nothing here reads the form once the
    // wait begins. If the removal throws, the lists are not told.
    co_await dependency(repository).remove(id, version);
    if (queries) {
        queries->transactionDeleted();
        queries->announceTrashed(TrashItem::transactionKind, id);
    }
}

const QString required = QStringLiteral("Requis");
const QUrl datePicker(QStringLiteral("qrc:/qt/qml/Mivora/qml/features/transactions/DatePickerDialog.qml"));

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Seconds are left out, which is why chosenDate compares only hours and minutes.
QString hoursAndMinutes(const QTime& time) {
    return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

// "14:07" or "9:05"; an invalid time for any other text.
QTime typedTime(const QString& text) {
    // The pattern checks the shape only: "25:00" matches, but QTime(25, 0) is invalid, so callers
    // still have to test the result.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,2}):(\d{2})$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    return match.hasMatch() ? QTime(match.captured(1).toInt(), match.captured(2).toInt()) : QTime();
}
} // namespace

// m_openedDate and m_timeText are initialised from m_date, so m_date has to be declared before
// them. m_openedDate stays as the reference by which modified() tells whether a new form's date
// was touched.
TransactionForm::TransactionForm(QObject* parent)
    : FormBase(parent)
    , m_date(QDateTime::currentDateTime())
    , m_openedDate(m_date)
    , m_timeText(hoursAndMinutes(m_date.dateTime.time())) {
    connect(this, &TransactionForm::fieldsChanged, this, &FormBase::modifiedChanged);
    // What the budget choice shows also depends on the category, the imprévu flag and manual
    // entry, so a field change has to refresh it.
    connect(this, &TransactionForm::fieldsChanged, this, &TransactionForm::budgetsChanged);
    // Every change, a failure included: without budgets to choose from, the label is typed.
    m_budgetsWatch.follow(this, &TransactionForm::budgetsLanded);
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
    m_queries = queries;
    // budgetsQuery() reads m_queries, so this comes after the assignment. Without a registry the
    // watch gets a null query.
    m_budgetsWatch.setQuery(budgetsQuery());
    emit dependenciesChanged();
    // The new query may already hold its budgets or an error, so its state is looked at now rather
    // than at its next change.
    budgetsLanded();
}

void TransactionForm::setDialogs(DialogHost* dialogs) {
    if (dialogs == m_dialogs)
        return;
    m_dialogs = dialogs;
    emit dependenciesChanged();
}

void TransactionForm::setProfile(UserProfile* profile) {
    const bool replaced = replaceDependency(this, m_profile, profile, [this](UserProfile* next) {
        // amountLabel() is built from the profile's currency, so a change inside the profile has
        // to be relayed as well as a change of profile.
        connect(next, &UserProfile::changed, this, &TransactionForm::currencyChanged);
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    emit currencyChanged();
}

QVariant TransactionForm::transaction() const {
    return m_original ? QVariant::fromValue(*m_original) : QVariant();
}

// A value of another type, an invalid one included, is ignored and leaves the form as it was.
// Fields are assigned directly rather than through their setters, so the signals go out once,
// after the whole record is in place.
void TransactionForm::setTransaction(const QVariant& transaction) {
    if (transaction.metaType() != QMetaType::fromType<Transaction>())
        return;
    const auto record = transaction.value<Transaction>();
    m_original = record;
    m_category = record.category();
    m_note = record.note();
    // modified() reads this text back and compares it exactly with the record's amount, so the
    // text must give the same number for an untouched form to count as unmodified.
    m_amount = DecimalText::shortest(record.amount());
    m_date = record.isoDate();
    m_timeText = hoursAndMinutes(m_date.dateTime.time());
    m_type = record.type();
    m_isImprevu = record.isImprevu();
    m_manualEntry = false;
    emit modeChanged();
    emit fieldsChanged();
    budgetsLanded();
}

// Counts only for a new transaction: a loaded record keeps its own type, whichever of the two is
// set first. Text other than "income" means an expense.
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
    // The date's own fields, not converted: a UTC date shows its UTC day and hours.
    const QDate day = m_date.dateTime.date();
    return QString::number(day.year()) + QLatin1Char('-') + twoDigits(day.month()) + QLatin1Char('-') +
           twoDigits(day.day());
}

// Kept as typed even when it is no time yet; validate() reports that.
void TransactionForm::setTimeText(const QString& text) {
    if (text == m_timeText)
        return;
    m_timeText = text;
    emit fieldsChanged();
}

// Joins the day in m_date with the typed time; empty when the text is no valid time. For a date at
// 14:07:32, "14:07" returns m_date whole, seconds and microseconds included, so saving an
// untouched form does not shift the date. "14:08" gives 14:08:00.
std::optional<IsoDateTime> TransactionForm::chosenDate() const {
    const QTime typed = typedTime(m_timeText);
    if (!typed.isValid())
        return std::nullopt;
    const QTime shown = m_date.dateTime.time();
    if (typed.hour() == shown.hour() && typed.minute() == shown.minute())
        return m_date;
    QDateTime changed = m_date.dateTime;
    changed.setTime(typed);
    return IsoDateTime(changed);
}

QStringList TransactionForm::typeChoices() {
    return {TransactionTypes::label(TransactionType::Expense),
            TransactionTypes::label(TransactionType::Income)};
}

// Going back to an expense does not bring back an imprévu flag that switching to income cleared.
void TransactionForm::setIncome(bool income) {
    const TransactionType type = income ? TransactionType::Income : TransactionType::Expense;
    if (type == m_type)
        return;
    m_type = type;
    // An income is never unforeseen.
    if (income)
        m_isImprevu = false;
    emit fieldsChanged();
    budgetsLanded();
}

// Null without a registry, so callers test the result.
BudgetsQuery* TransactionForm::budgetsQuery() const {
    return m_queries ? m_queries->budgetsProvider() : nullptr;
}

bool TransactionForm::budgetsLoading() const {
    return !showsFreeLabel() && budgetsQuery() && budgetsQuery()->firstLoad();
}

QString TransactionForm::budgetsError() const {
    return !showsFreeLabel() && budgetsQuery() ? budgetsQuery()->errorMessage() : QString();
}

// Empty both when there are no budgets and when none have arrived; noBudgetToChoose() tells the
// two apart.
QStringList TransactionForm::budgetNames() const {
    QStringList names;
    const BudgetsQuery* query = budgetsQuery();
    if (!query || !query->value())
        return names;
    for (const Budget& budget : *query->value())
        names.append(budget.name());
    return names;
}

// An error hides the choice even if the query still holds budgets from before.
bool TransactionForm::showsBudgetChoice() const {
    const BudgetsQuery* query = budgetsQuery();
    return !showsFreeLabel() && query && !query->hasError() && !budgetNames().isEmpty();
}

// "Imprévu" has to stay last: budgetChoice and chooseBudget take the index equal to the number of
// names to mean it. With three budgets it is index 3.
QStringList TransactionForm::budgetChoices() const {
    QStringList choices = budgetNames();
    choices.append(QStringLiteral("Imprévu"));
    return choices;
}

// Gives the index into budgetChoices(), or -1 when nothing is chosen. A category that matches no
// budget also gives -1, because indexOf finds nothing, and validate() then asks for a choice.
int TransactionForm::budgetChoice() const {
    const QStringList names = budgetNames();
    if (m_isImprevu || m_category == imprevu)
        return int(names.size());
    // Budgets sharing a name show the first of them as chosen.
    return m_category.isEmpty() ? -1 : int(names.indexOf(m_category));
}

// The index equal to the number of names is valid and means "Imprévu", which empties the category;
// anything beyond it or negative is ignored.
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

// The category is kept, so a typed label equal to a budget's name shows that budget as chosen. If
// there is no budget to choose from, budgetsLanded goes back to typing.
void TransactionForm::chooseFromBudgets() {
    m_manualEntry = false;
    m_isImprevu = false;
    emit fieldsChanged();
    budgetsLanded();
}

// Called when the budgets change and after changes that can bring the budget choice back. The
// queued step emits fieldsChanged but does not call this method again, so it cannot loop.
void TransactionForm::budgetsLanded() {
    emit budgetsChanged();
    if (showsFreeLabel() || !noBudgetToChoose())
        return;
    // With no budget to choose from (none, or they failed to load), the label is typed: once the
    // dialog has been drawn, and only if nothing changed in between.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Both conditions are tested again because the user may have chosen to type, or
            // budgets may have arrived, since the call was queued.
            if (!showsFreeLabel() && noBudgetToChoose()) {
                m_manualEntry = true;
                emit fieldsChanged();
            }
        },
        Qt::QueuedConnection);
}

// False while a first load is running, as there is neither an error nor a value yet; this keeps
// the form from turning to typing too early.
bool TransactionForm::noBudgetToChoose() const {
    const BudgetsQuery* query = budgetsQuery();
    return query && (query->hasError() || (query->value() && query->value()->isEmpty()));
}

// Neither typing nor choosing is possible yet. Besides loading, this covers the short time between
// an empty or failed result and the queued switch to typing.
bool TransactionForm::budgetsPending() const {
    return !showsFreeLabel() && !showsBudgetChoice();
}

void TransactionForm::pickDate() {
    detached(openDatePicker(), "Date picker");
}

QCoro::Task<> TransactionForm::openDatePicker() {
    // The form may be destroyed while the picker is open, so it is tested before setDay is called
    // on it.
    const QPointer<TransactionForm> self(this);
    const QDate shown = m_date.dateTime.date();
    const QVariantMap shownDay{{QStringLiteral("year"), shown.year()},
                               {QStringLiteral("month"), shown.month()},
                               {QStringLiteral("day"), shown.day()}};
    const QVariant result = co_await dependency(m_dialogs).open(datePicker, shownDay);
    // A result that is not a string leaves the date alone, and text that is no ISO date gives an
    // invalid QDate, which setDay ignores.
    if (self && result.typeId() == QMetaType::QString)
        setDay(QDate::fromString(result.toString(), Qt::ISODate));
}

// Changes the day and keeps the time and microseconds: 5 March 14:07:32 moved to the 10th stays at
// 14:07:32. The typed time is not touched, so chosenDate() still applies it to the new day.
void TransactionForm::setDay(QDate day) {
    if (!day.isValid())
        return;
    QDateTime changed = m_date.dateTime;
    changed.setDate(day);
    m_date = IsoDateTime(changed, m_date.microsecond);
    emit fieldsChanged();
}

QString TransactionForm::amountLabel() const {
    return QStringLiteral("Montant (%1)").arg(UserProfile::currencyOf(m_profile));
}

QString TransactionForm::noteHelper() const {
    return m_isImprevu ? QStringLiteral("L'observation est obligatoire pour les imprévus")
                       : QStringLiteral("Observation optionnelle");
}

// A new form is compared with a blank one, and its type does not count as a change. An unreadable
// time makes chosenDate() empty, which differs from the reference date and so counts as modified.
bool TransactionForm::modified() const {
    if (!m_original) {
        return !m_category.isEmpty() || !m_note.isEmpty() || !m_amount.isEmpty() || m_isImprevu ||
               chosenDate() != m_openedDate;
    }
    // Amounts are compared as numbers, so another way of writing the same value is no change,
    // while unreadable text is one.
    return m_category != m_original->category() || m_note != m_original->note() ||
           DecimalText::read(m_amount) != m_original->amount() || chosenDate() != m_original->isoDate() ||
           m_type != m_original->type() || m_isImprevu != m_original->isImprevu();
}

// Fills in every message before returning, so the dialog can show all the problems at once. Labels
// and notes made of spaces count as empty, as action() trims them before sending.
bool TransactionForm::validate() {
    const bool labelTyped = showsFreeLabel() || showsImprevuLabel();
    m_categoryMessage = labelTyped && m_category.trimmed().isEmpty() ? required : QString();
    // Pending budgets come first, because a missing choice can only be blamed on the user once
    // there is something to choose.
    m_budgetMessage = budgetsPending() ? QStringLiteral("Budgets en cours de chargement…")
                      : showsBudgetChoice() && budgetChoice() < 0 ? required
                                                                  : QString();
    const std::optional<double> amount = DecimalText::read(m_amount);
    m_amountMessage = !amount                       ? QStringLiteral("Nombre valide requis")
                      : !AmountBound::fits(*amount) ? AmountBound::tooLargeText(QStringLiteral("Montant"))
                                                    : QString();
    m_timeMessage = chosenDate() ? QString() : QStringLiteral("Heure invalide (HH:mm)");
    m_noteMessage = m_isImprevu && m_note.trimmed().isEmpty()
                        ? QStringLiteral("Observation requise pour les imprévus")
                        : QString();
    emit validated();
    return m_categoryMessage.isEmpty() && m_budgetMessage.isEmpty() && m_amountMessage.isEmpty() &&
           m_noteMessage.isEmpty() && m_timeMessage.isEmpty();
}

// Only an edit asks; a new transaction is saved without a question.
QCoro::Task<bool> TransactionForm::confirmation() {
    if (!editing())
        co_return true;
    co_return co_await dependency(m_dialogs).confirm(
        QStringLiteral("Confirmer la modification"),
        QStringLiteral("Voulez-vous vraiment enregistrer les modifications de cette transaction ?"),
        QStringLiteral("Enregistrer"));
}

// Everything to be sent is read from the form before the request is awaited. After the wait only
// the weak registry pointer is used, since the form may be gone by then.
QCoro::Task<> TransactionForm::action() {
    TransactionsRepository& repository = dependency(m_repository);
    // The lists refresh after a success even when the dialog closed in the meantime.
    const QPointer<QueryRegistry> queries(&dependency(m_queries));
    const QString category = m_category.trimmed();
    const QString note = m_note.trimmed();
    // Once validate() has passed, neither this fallback nor the one for the amount is used.
    const IsoDateTime date = chosenDate().value_or(m_date);
    const double amount = DecimalText::read(m_amount).value_or(0.0);
    const TransactionType type = m_type;
    const bool isImprevu = m_isImprevu;
    if (m_original) {
        // The version is the one the form was loaded with, so a record changed since then can be
        // told apart.
        co_await repository.update(m_original->id(), category, note, date, amount, type, isImprevu,
                                   m_original->version());
    } else {
        // The key is asked for with the same trimmed values that create() sends; a field added to
        // one belongs in the other.
        const QByteArray key =
            m_createKey.forValues({category, note, date.toString(), amount, int(type), isImprevu});
        co_await repository.create(category, note, date, amount, type, isImprevu, key);
    }
    if (queries)
        queries->transactionSaved();
}

// Set on each failure, so one that brings no current record clears what an earlier one left.
// failureText() picks its wording from m_current, so this has to run before it.
void TransactionForm::onFailure(const std::exception_ptr& failure) {
    m_current = currentAfterRefusal<Transaction>(failure);
    emit changedElsewhereChanged();
}

QString TransactionForm::failureText(const std::exception_ptr& failure) const {
    return m_current ? QStringLiteral("Cette transaction a été modifiée ailleurs.")
                     : FormBase::failureText(failure);
}

// Does nothing without a current record or while the form is busy. What was typed is replaced by
// that record.
void TransactionForm::reload() {
    if (!m_current || busy())
        return;
    // The exchange empties m_current while handing over its record. setTransaction makes that
    // record m_original, so the next save sends its newer version.
    setTransaction(QVariant::fromValue(*std::exchange(m_current, std::nullopt)));
    setError(QString());
    emit changedElsewhereChanged();
}

QCoro::Task<bool> TransactionForm::removalConfirmation() {
    return dependency(m_dialogs).confirm(QStringLiteral("Confirmer la suppression"),
                                         QStringLiteral("Voulez-vous vraiment supprimer cette transaction ?"),
                                         QStringLiteral("Supprimer"), DialogHost::Tone::Destructive);
}

// Needs a loaded record, whose id and version are read here. The work runs in a free coroutine
// rather than a member, so it can finish after the form has closed.
QCoro::Task<> TransactionForm::removal() {
    return removeTransaction(m_repository, m_queries, m_original->id(), m_original->version());
}
