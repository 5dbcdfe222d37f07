/*
 * Feeds the expense ring to a QML view: the watched month query's totals become slices through
 * ExpenseSlices::fromTotals, and each slice is one row whose angles, texts and colour index are
 * computed on request. A data change resets the rows and drops the highlight, while a profile
 * change only refreshes the texts that hold an amount. Pointer and step input both end in
 * setTouchedIndex, so the highlight has one place that changes and announces it.
 */
#include "expense_ring_model.h"

#include "dashboard_rules.h"
#include "format/currency_formatter.h"
#include "format/percent_formatter.h"
#include "ui/dependency_slot.h"

ExpenseRingModel::ExpenseRingModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_clock(&DashboardRules::now) {
    // Two subscriptions: the first rebuilds the rows, the second only announces title, loading,
    // error and the like again, which leaves the rows and the highlight alone.
    m_expensesWatch.followData(this, &ExpenseRingModel::rebuild);
    m_expensesWatch.follow(this, &ExpenseRingModel::stateChanged);
}

void ExpenseRingModel::setProfile(UserProfile* profile) {
    // A changed profile can only alter the currency, so the two roles that print an amount are
    // refreshed and no reset is made; the highlight survives. With no slices there is no row 0 to
    // name in dataChanged, hence the check.
    const bool replaced = replaceDependency(this, m_profile, profile, [this](UserProfile* next) {
        connect(next, &UserProfile::changed, this, [this] {
            if (!m_slices.isEmpty())
                emit dataChanged(index(0), index(int(m_slices.size()) - 1),
                                 {ValueTextRole, AccessibleNameRole});
        });
    });
    if (replaced)
        emit dependenciesChanged();
}

void ExpenseRingModel::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    // The watch moves to the new query first, then rebuild() reads whatever value that query
    // already holds, so the old registry's slices don't linger until the next load.
    m_expensesWatch.setQuery(expenses());
    rebuild();
    emit dependenciesChanged();
}

void ExpenseRingModel::setClock(Clock clock) {
    m_clock = std::move(clock);
    emit stateChanged();
}

CategoryTotalsQuery* ExpenseRingModel::expenses() const {
    return m_queries ? m_queries->monthExpensesProvider() : nullptr;
}

void ExpenseRingModel::rebuild() {
    beginResetModel();
    m_slices = expenses() && expenses()->value() ? ExpenseSlices::fromTotals(*expenses()->value())
                                                 : QList<ChartData>();
    endResetModel();
    // The old index may now belong to another category or to no row, so a rebuild clears the
    // highlight.
    setTouchedIndex(-1);
    emit stateChanged();
}

int ExpenseRingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_slices.size());
}

QVariant ExpenseRingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_slices.size())
        return {};
    const int row = index.row();
    const ChartData& slice = m_slices[row];
    // A lambda, so the currency formatting runs only for the two roles that show the amount.
    const auto valueText = [&] {
        return CurrencyFormatter::format(UserProfile::currencyOf(m_profile), slice.value);
    };
    switch (role) {
    case LabelRole:
        return slice.label;
    case RatioRole:
        return slice.percent / 100.0;
    case PercentTextRole:
        return PercentFormatter::format(slice.percent);
    case ValueTextRole:
        return valueText();
    case ColourIndexRole:
        return row;
    case StartAngleRole:
        return ExpenseSlices::startAngle(m_slices, row);
    case SweepAngleRole:
        return ExpenseSlices::sweepAngle(m_slices, row);
    case AccessibleNameRole:
        return QStringLiteral("%1 : %2, %3")
            .arg(slice.label, PercentFormatter::format(slice.percent), valueText());
    default:
        return {};
    }
}

QHash<int, QByteArray> ExpenseRingModel::roleNames() const {
    return {{LabelRole, "label"},
            {RatioRole, "ratio"},
            {PercentTextRole, "percentText"},
            {ValueTextRole, "valueText"},
            {ColourIndexRole, "colourIndex"},
            {StartAngleRole, "startAngle"},
            {SweepAngleRole, "sweepAngle"},
            {AccessibleNameRole, "accessibleName"}};
}

QString ExpenseRingModel::title() const {
    return QStringLiteral("Dépenses par catégorie — ") + DashboardRules::monthTitle(m_clock().dateTime);
}

bool ExpenseRingModel::loading() const {
    // Without a registry the ring counts as loading, while error() and empty() stay silent.
    return !expenses() || expenses()->firstLoad();
}

QString ExpenseRingModel::error() const {
    return expenses() ? expenses()->errorMessage() : QString();
}

bool ExpenseRingModel::empty() const {
    // Also true when expenses were loaded but total 0, since fromTotals() then gives no slices. A
    // failed query is not reported as empty.
    return expenses() && expenses()->hasData() && !expenses()->hasError() && m_slices.isEmpty();
}

void ExpenseRingModel::setTouchedIndex(int index) {
    if (index == m_touchedIndex)
        return;
    m_touchedIndex = index;
    emit touchedIndexChanged();
}

void ExpenseRingModel::pointAt(qreal x, qreal y, qreal hole, qreal outer, qreal highlightedOuter) {
    // The current highlight goes in with the point because a highlighted slice reaches further
    // out: the pointer can stay on its enlarged edge without losing it.
    setTouchedIndex(
        ExpenseSlices::hitTest(m_slices, QPointF(x, y), m_touchedIndex,
                               {.hole = hole, .outer = outer, .highlightedOuter = highlightedOuter}));
}

void ExpenseRingModel::highlightNext(int step) {
    const int count = int(m_slices.size());
    if (count == 0)
        return;
    // The index can be set from QML without a range check, so one past the end is treated like no
    // highlight.
    if (m_touchedIndex < 0 || m_touchedIndex >= count)
        setTouchedIndex(step > 0 ? 0 : count - 1);
    else
        setTouchedIndex(((m_touchedIndex + step) % count + count) % count);
}

QPointF ExpenseRingModel::labelPoint(int index, qreal radius) const {
    return ExpenseSlices::labelPoint(m_slices, index, radius);
}
