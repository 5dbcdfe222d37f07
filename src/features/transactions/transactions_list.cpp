#include "transactions_list.h"

#include "core/currency_formatter.h"
#include "export/export_file_name.h"
#include "state/dependency_slot.h"

TransactionsList::TransactionsList(QObject* parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTime(); }) {
    m_watch.followData(this, &TransactionsList::reload);
    m_watch.follow(this, &TransactionsList::stateChanged);
}

void TransactionsList::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    m_watch.setQuery(query());
    reload();
    emit dependenciesChanged();
}

void TransactionsList::setProfile(UserProfile* profile) {
    const bool replaced = replaceDependency(this, m_profile, profile, [this](UserProfile* next) {
        connect(next, &UserProfile::changed, this, [this] {
            m_rows.setCurrency(currency());
            emit totalChanged();
        });
    });
    if (!replaced)
        return;
    m_rows.setCurrency(currency());
    emit totalChanged();
    emit dependenciesChanged();
}

void TransactionsList::setClock(Clock clock) {
    m_clock = std::move(clock);
    refilter();
}

TransactionsQuery* TransactionsList::query() const {
    return m_queries ? m_queries->transactionsAllProvider() : nullptr;
}

bool TransactionsList::loading() const {
    return !query() || query()->firstLoad();
}

QString TransactionsList::error() const {
    return query() ? query()->errorMessage() : QString();
}

bool TransactionsList::empty() const {
    const TransactionsQuery* current = query();
    return current && !current->hasError() && current->hasData() && m_rows.rowCount() == 0;
}

QStringList TransactionsList::periodChoices() {
    QStringList labels;
    for (TxPeriod period :
         {TxPeriod::ThisMonth, TxPeriod::LastMonth, TxPeriod::Last3Months, TxPeriod::ThisYear, TxPeriod::All})
        labels.append(periodLabel(period));
    return labels;
}

void TransactionsList::setPeriod(int period) {
    if (period < int(TxPeriod::ThisMonth) || period > int(TxPeriod::All) || period == int(m_period))
        return;
    m_period = TxPeriod(period);
    emit filterChanged();
    refilter();
}

QStringList TransactionsList::categoryChoices() const {
    const TransactionsQuery* current = query();
    QStringList choices{QStringLiteral("Toutes")};
    if (current && current->hasData() && !current->hasError())
        choices.append(m_ledger.categories());
    return choices;
}

int TransactionsList::categoryIndex() const {
    if (!m_category)
        return -1;
    const qsizetype found = m_ledger.categories().indexOf(*m_category);
    return found < 0 ? -1 : int(found) + 1;
}

void TransactionsList::chooseCategory(int index) {
    const QStringList& labels = m_ledger.categories();
    if (index < 0 || index > labels.size())
        return;
    m_category = index == 0 ? std::nullopt : std::optional<QString>(labels.at(index - 1));
    emit filterChanged();
    refilter();
}

QString TransactionsList::totalText() const {
    return CurrencyFormatter::format(currency(), m_total);
}

bool TransactionsList::totalNegative() const {
    return CurrencyFormatter::rounded(currency(), m_total) < 0;
}

QString TransactionsList::currency() const {
    return UserProfile::currencyOf(m_profile);
}

void TransactionsList::reload() {
    const TransactionsQuery* current = query();
    m_ledger.setRecords(current && current->value() ? *current->value() : QList<TransactionModel>());
    // A chosen category that the new list no longer holds would filter on a choice nobody sees.
    if (m_category && current && current->value() && !m_ledger.categories().contains(*m_category))
        m_category.reset();
    emit categoriesChanged();
    emit filterChanged();
    refilter();
}

void TransactionsList::refilter() {
    m_rows.setRecords(m_ledger.rows(m_period, category(), m_clock()));
    m_total = TransactionLedger::total(m_rows.records());
    emit totalChanged();
    emit stateChanged();
}

QUrl TransactionsList::proposedExportFile(const QString& extension) const {
    return proposedExportUrl(m_period, m_clock().date(), extension);
}

bool TransactionsList::exportTo(const QUrl& file, TransactionExportJob::Format format) {
    PdfHeading heading;
    heading.period = periodLabel(m_period);
    heading.category = category();
    if (m_profile)
        heading.userName = m_profile->displayName();
    heading.exportDate = m_clock().date();
    heading.currency = currency();
    return m_exporter.start(file, format, shownRows(), heading);
}
