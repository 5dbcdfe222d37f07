/*
 * Holds the filter of the transactions list and feeds the list from two independent fetches: the
 * windows of rows in m_rows, and the summary with its net, count and categories. A filter,
 * repository or clock change goes through reload(), which restarts both; a ledger change goes
 * through refresh(), which asks again for as many rows as were loaded. Either fetch can fail
 * alone, and error() merges the two failures. exportTo() reads its own count under the current
 * filter before the export feed starts on the rows.
 */
#include "transactions_list.h"

#include "async/detached.h"
#include "export/export_file_name.h"
#include "features/common/ledger_period.h"
#include "format/currency_formatter.h"
#include "ui/dependency_slot.h"
#include "ui/error_text.h"

TransactionsList::TransactionsList(QObject* parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTime(); }) {
    connect(&m_rows, &TransactionWindowModel::stateChanged, this, &TransactionsList::stateChanged);
}

void TransactionsList::setQueries(QueryRegistry* queries) {
    const bool replaced = replaceDependency(this, m_queries, queries, [this](QueryRegistry* next) {
        connect(next, &QueryRegistry::ledgerChanged, this, &TransactionsList::refresh);
    });
    if (replaced)
        emit dependenciesChanged();
}

void TransactionsList::setTransactions(TransactionsRepository* repository) {
    if (repository == m_repository)
        return;
    m_repository = repository;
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
    // The connection above covers later changes alone; the new profile's present currency is
    // applied here.
    m_rows.setCurrency(currency());
    emit totalChanged();
    emit dependenciesChanged();
}

void TransactionsList::setClock(Clock clock) {
    m_clock = std::move(clock);
    reload();
}

bool TransactionsList::loading() const {
    return !m_rows.loaded() && error().isEmpty();
}

QString TransactionsList::error() const {
    // A failure of the rows hides one of the summary.
    const QString& failure = m_rows.error().isEmpty() ? m_summaryError : m_rows.error();
    return failure.isEmpty() ? QString() : QStringLiteral("Erreur: ") + failure;
}

bool TransactionsList::empty() const {
    return m_rows.loaded() && error().isEmpty() && m_rows.rowCount() == 0;
}

QStringList TransactionsList::periodChoices() {
    return periodLabels();
}

void TransactionsList::setPeriod(int period) {
    // The check comes before the cast and relies on ThisMonth being the first enumerator and All
    // the last.
    if (period < int(TxPeriod::ThisMonth) || period > int(TxPeriod::All) || period == int(m_filter.period))
        return;
    m_filter.period = TxPeriod(period);
    emit filterChanged();
    reload();
}

QStringList TransactionsList::categoryChoices() const {
    return QStringList{QStringLiteral("Toutes")} + m_categories;
}

int TransactionsList::categoryIndex() const {
    if (m_filter.category.isEmpty())
        return -1;
    const qsizetype found = m_categories.indexOf(m_filter.category);
    // Position 0 is "Toutes", so labels shift by one: the label at 1 in m_categories gives 2, and
    // chooseCategory(2) reads position 1 back.
    return found < 0 ? -1 : int(found) + 1;
}

void TransactionsList::chooseCategory(int index) {
    if (index < 0 || index > m_categories.size())
        return;
    m_filter.category = index == 0 ? QString() : m_categories.at(index - 1);
    emit filterChanged();
    reload();
}

QString TransactionsList::totalText() const {
    return CurrencyFormatter::format(currency(), m_summary ? m_summary->net : 0.0);
}

bool TransactionsList::totalNegative() const {
    // Rounded first, so a net that rounds to zero does not count as negative.
    return m_summary && CurrencyFormatter::rounded(currency(), m_summary->net) < 0;
}

QString TransactionsList::currency() const {
    return UserProfile::currencyOf(m_profile);
}

void TransactionsList::reload() {
    // m_rows keeps this fetcher for later windows and refreshes, so it may outlast the repository;
    // the guarded pointer turns that into an exception, which the model's load() reports as the
    // rows' error.
    const QPointer<TransactionsRepository> repository = m_repository;
    const QueryParams filter = m_filter.params(m_clock());
    m_rows.restart([repository, filter](QString after, int limit) -> QCoro::Task<TransactionWindow> {
        if (!repository)
            throw std::runtime_error("the transactions repository is gone");
        return repository->window(filter, std::move(after), limit);
    });
    fetchSummary(false);
}

void TransactionsList::refresh() {
    m_rows.refresh();
    fetchSummary(true);
}

void TransactionsList::fetchSummary(bool afterChange) {
    if (!m_repository)
        return;
    detached(loadSummary(++m_summaryGeneration, m_filter.params(m_clock()), afterChange),
             "the summary of the transactions");
}

QCoro::Task<> TransactionsList::loadSummary(quint64 generation, QueryParams filter, bool afterChange) {
    const QPointer<TransactionsList> alive(this);
    std::optional<TransactionSummary> summary;
    QString failure;
    try {
        summary = co_await m_repository->summary(std::move(filter));
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // A newer request owns the result, so a late answer for an earlier filter is dropped.
    if (!alive || generation != m_summaryGeneration)
        co_return;
    m_summaryError = failure;
    if (summary) {
        // A change to the ledger took the last record of the chosen category: the filter would keep a
        // choice nobody sees any more.
        if (afterChange && !m_filter.category.isEmpty() && summary->count == 0) {
            // Clearing makes reload() ask for a summary without a category, so this branch cannot
            // repeat; the empty answer itself is dropped. A reload after the user's own choice
            // passes afterChange as false, so a category without records in the period stays
            // chosen.
            m_filter.category.clear();
            emit filterChanged();
            reload();
            co_return;
        }
        // The choices are replaced just when no category is chosen, so picking one does not change
        // the list it was picked from.
        if (m_filter.category.isEmpty()) {
            m_categories = summary->categories;
            emit categoriesChanged();
            emit filterChanged();
        }
        m_summary = std::move(summary);
        emit totalChanged();
    }
    emit stateChanged();
}

QUrl TransactionsList::proposedExportFile(const QString& extension) const {
    return proposedExportUrl(m_filter.period, m_clock().date(), extension);
}

QCoro::Task<bool> TransactionsList::exportTo(QUrl file, TransactionExportJob::Format format) {
    if (m_exporter.running() || !m_repository)
        co_return false;
    const QPointer<TransactionsList> alive(this);
    PdfHeading heading;
    heading.period = periodLabel(m_filter.period);
    heading.category = category();
    if (m_profile)
        heading.userName = m_profile->displayName();
    heading.exportDate = m_clock().date();
    heading.currency = currency();
    // Taken once, before the first wait: the count and the rows share the same bounds even if the
    // filter or the day changes meanwhile.
    const QueryParams filter = m_filter.params(m_clock());
    // The count of the rows to write, read with the same filter as the rows, for the progress and the
    // PDF's page numbers.
    int total = 0;
    QString failure;
    try {
        total = (co_await m_repository->summary(filter)).count;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!alive)
        co_return false;
    if (!failure.isEmpty()) {
        m_exporter.fail(failure);
        co_return false;
    }
    if (!m_exporter.start(file, format, total, heading))
        co_return false;
    // The feed starts only once the job has accepted; true then means started, as nothing here
    // waits for the file to be complete.
    m_exportFeed.start(m_repository, filter);
    co_return true;
}
