/*
 * Turns the loaded records into date-ordered rows with running balances, then answers period and
 * category filters by walking those rows. setRecords() rebuilds the rows, their instants and the
 * category list together, and rows() relies on the instants matching the rows position by
 * position. Balances are computed before any filtering, so a kept row still counts the records a
 * filter leaves out, whereas total() sums just the rows it is given.
 */
#include "transaction_ledger.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace {
double signedAmount(const TransactionModel& record) {
    return record.type() == TransactionType::Income ? record.amount() : -record.amount();
}
} // namespace

void TransactionLedger::setRecords(const QList<TransactionModel>& records) {
    // Instants are read once: comparing local date-times converts them at every comparison.
    QList<qint64> instants;
    instants.reserve(records.size());
    for (const TransactionModel& record : records)
        instants.append(record.date().toMSecsSinceEpoch());
    QList<qsizetype> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted, not records, so the instants and the records can both still be looked
    // up by the same index.
    std::stable_sort(order.begin(), order.end(),
                     [&instants](qsizetype a, qsizetype b) { return instants.at(a) < instants.at(b); });

    QHash<QString, double> balances;
    balances.reserve(records.size());
    double sum = 0.0;
    for (qsizetype index : std::as_const(order)) {
        const TransactionModel& record = records.at(index);
        sum += signedAmount(record);
        // Keyed by id, so the last insert wins: in date order, ids a, b, a with +100, -30 and +50
        // give sums 100, 70 and 120, and both rows of a then show 120.
        balances.insert(record.id(), sum);
    }

    m_ordered.clear();
    m_ordered.reserve(records.size());
    m_instants.clear();
    m_instants.reserve(records.size());
    for (qsizetype index : std::as_const(order)) {
        const TransactionModel& record = records.at(index);
        m_ordered.append({record, balances.value(record.id())});
        m_instants.append(instants.at(index));
    }

    m_categories.clear();
    QSet<QString> seen;
    for (const TransactionModel& record : records) {
        if (!seen.contains(record.category())) {
            seen.insert(record.category());
            m_categories.append(record.category());
        }
    }
}

QList<TransactionRow> TransactionLedger::rows(TxPeriod period, const QString& category,
                                              const QDateTime& now) const {
    const std::optional<PeriodBounds> bounds = periodBounds(period, now);
    // The zeros are never compared: the loop tests `bounds` first, and without bounds no row is
    // dropped by date.
    const qint64 start = bounds ? bounds->start.toMSecsSinceEpoch() : 0;
    const qint64 end = bounds ? bounds->end.toMSecsSinceEpoch() : 0;
    QList<TransactionRow> kept;
    // Growing step by step would copy the kept rows again at every step.
    kept.reserve(m_ordered.size());
    for (qsizetype i = 0; i < m_ordered.size(); ++i) {
        const qint64 instant = m_instants.at(i);
        if (bounds && (instant < start || instant > end))
            continue;
        const TransactionRow& row = m_ordered.at(i);
        if (!category.isEmpty() && row.record.category() != category)
            continue;
        kept.append(row);
    }
    return kept;
}

double TransactionLedger::total(const QList<TransactionRow>& rows) {
    double sum = 0.0;
    for (const TransactionRow& row : rows)
        sum += signedAmount(row.record);
    return sum;
}
