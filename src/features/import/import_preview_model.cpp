/*
 * Holds the statement rows of an import for a view, gives expenses a budget and turns the rows
 * into the records to store. reset() fills the rows and must come before markDuplicates(), which
 * addresses them by position. match() finds budgets through two matchers; a rule added by the
 * user's choice or removed goes through setRules(), which matches again just the rows that depend
 * on rules. The checked count and total are cached, and recount() rebuilds them after a change of
 * check marks.
 */
#include "import_preview_model.h"

#include "format/currency_formatter.h"

namespace {
// Strictly negative: an amount of 0 counts as income and so takes no budget.
bool isExpense(const StatementRow& row) {
    return row.amount < 0;
}

// Falls back from the label to the memo, then to a fixed text, so neither the view nor a record
// gets an empty label.
QString nonEmptyLabel(const StatementRow& row) {
    if (const QString label = row.label.trimmed(); !label.isEmpty())
        return label;
    if (const QString memo = row.memo.trimmed(); !memo.isEmpty())
        return memo;
    return QStringLiteral("Sans libellé");
}
} // namespace

void ImportPreviewModel::reset(const QList<StatementRow>& rows, const QStringList& budgets,
                               const QList<BudgetRule>& rules, const QString& currency) {
    // The matchers are replaced before the loop because match() reads them. The other signals wait
    // for endResetModel(), so that their receivers find the new rows in place.
    beginResetModel();
    m_budgets = budgets;
    m_matcher = BudgetMatcher(budgets, rules);
    m_byName = BudgetMatcher(budgets, {});
    m_currency = currency;
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const StatementRow& statement : rows) {
        Row row;
        row.statement = statement;
        match(row);
        m_rows.append(std::move(row));
    }
    m_duplicateCount = 0;
    endResetModel();
    recount();
    emit budgetsChanged();
    emit rulesChanged();
    emit duplicatesChanged();
}

void ImportPreviewModel::markDuplicates(const QList<int>& duplicates) {
    for (const int index : duplicates) {
        // An index listed twice counts once, since the first pass sets the flag, and one outside
        // the rows is ignored.
        if (index < 0 || index >= m_rows.size() || m_rows[index].duplicate)
            continue;
        m_rows[index].duplicate = true;
        m_rows[index].checked = false;
        ++m_duplicateCount;
        emit dataChanged(this->index(index), this->index(index), {CheckedRole, DuplicateRole});
    }
    recount();
    emit duplicatesChanged();
}

QList<ImportRecord> ImportPreviewModel::records() const {
    QList<ImportRecord> result;
    result.reserve(m_rows.size());
    for (const Row& row : m_rows)
        result.append(recordOf(row));
    return result;
}

QList<ImportRecord> ImportPreviewModel::checkedRecords() const {
    QList<ImportRecord> result;
    result.reserve(m_checkedCount);
    for (const Row& row : m_rows)
        if (row.checked)
            result.append(recordOf(row));
    return result;
}

void ImportPreviewModel::setChecked(int row, bool checked) {
    if (row < 0 || row >= m_rows.size() || m_rows[row].checked == checked)
        return;
    m_rows[row].checked = checked;
    emit dataChanged(index(row), index(row), {CheckedRole});
    recount();
}

void ImportPreviewModel::chooseBudget(int row, int choice) {
    // Choice 0 is no budget, so the budgets are shifted by one and m_budgets.size() is itself
    // valid: with 3 budgets, choice 3 picks m_budgets[2].
    if (row < 0 || row >= m_rows.size() || choice < 0 || choice > m_budgets.size() ||
        !isExpense(m_rows[row].statement))
        return;
    const QString budget = choice == 0 ? QString() : m_budgets[choice - 1];
    m_rows[row].budget = budget;
    // Set for "no budget" too, so that a later change of rules does not assign one again.
    m_rows[row].source = Source::User;
    emit dataChanged(index(row), index(row), {BudgetIndexRole});
    const QString word = BudgetMatcher::distinctiveWord(m_rows[row].statement.label);
    // Taking the budget off a row leaves the rules as they are, and a label without a distinctive
    // word cannot make one.
    if (budget.isEmpty() || word.isEmpty())
        return;
    // The new rule goes first and replaces the one for the same word: with SHELL → A and LIDL → B,
    // choosing C for a SHELL row gives SHELL → C, LIDL → B.
    QList<BudgetRule> next{{word, budget}};
    for (const BudgetRule& rule : m_matcher.rules())
        if (rule.word != word)
            next.append(rule);
    setRules(std::move(next));
}

void ImportPreviewModel::removeRule(int index) {
    if (index < 0 || index >= m_matcher.rules().size())
        return;
    QList<BudgetRule> next = m_matcher.rules();
    next.removeAt(index);
    setRules(std::move(next));
}

// Rows matched by name are skipped because m_byName holds no rules and would give the same answer;
// rows set by the user keep their choice. Rows without a budget are tried again, as a new rule may
// now fit them.
void ImportPreviewModel::setRules(QList<BudgetRule> rules) {
    m_matcher = BudgetMatcher(m_budgets, std::move(rules));
    for (Row& row : m_rows)
        if (row.source == Source::None || row.source == Source::Rule)
            match(row);
    // With no rows the last index would be -1, which is not a valid range to announce.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {BudgetIndexRole});
    emit rulesChanged();
}

// Clears the old result first, so a row whose rule was removed falls back to no budget. A budget
// named in the label wins over a rule.
void ImportPreviewModel::match(Row& row) const {
    row.budget.clear();
    row.source = Source::None;
    if (!isExpense(row.statement))
        return;
    const QString label = row.statement.label;
    if (const QString named = m_byName.budgetFor(label); !named.isEmpty()) {
        row.budget = named;
        row.source = Source::Name;
    } else if (const QString ruled = m_matcher.budgetFor(label); !ruled.isEmpty()) {
        row.budget = ruled;
        row.source = Source::Rule;
    }
}

// Adds up from zero instead of adjusting the old total, so rounding errors do not build up as rows
// are checked and unchecked. Amounts keep their sign: -20 and 100 give 80.
void ImportPreviewModel::recount() {
    int count = 0;
    double total = 0;
    for (const Row& row : m_rows) {
        if (!row.checked)
            continue;
        ++count;
        total += row.statement.amount;
    }
    m_checkedCount = count;
    m_checkedTotal = total;
    emit checkedChanged();
}

QStringList ImportPreviewModel::budgetChoices() const {
    return QStringList{QStringLiteral("Aucun budget")} + m_budgets;
}

QString ImportPreviewModel::checkedTotalText() const {
    return CurrencyFormatter::format(m_currency, m_checkedTotal);
}

QStringList ImportPreviewModel::ruleTexts() const {
    QStringList texts;
    for (const BudgetRule& rule : m_matcher.rules())
        texts.append(rule.text());
    return texts;
}

ImportRecord ImportPreviewModel::recordOf(const Row& row) {
    const StatementRow& statement = row.statement;
    const QString label = nonEmptyLabel(statement);
    const QString memo = statement.memo.trimmed();
    ImportRecord record{
        .date = statement.date,
        .bankLabel = label,
        .designation = label,
        .observation = memo,
        .amount = std::abs(statement.amount),
        .type = isExpense(statement) ? TransactionType::Expense : TransactionType::Income,
        .importId = statement.importId,
    };
    // The budget takes the place of the designation, so the label moves to the observation. Label
    // "SHELL" with memo "Paris" and budget "Carburant" gives designation "Carburant" and
    // observation "SHELL — Paris"; a memo equal to the label is not repeated.
    if (!row.budget.isEmpty()) {
        record.designation = row.budget;
        record.observation = memo.isEmpty() || memo == label ? label : label + QStringLiteral(" — ") + memo;
    }
    return record;
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case DateTextRole:
        return row.statement.date.toString(QStringLiteral("dd/MM/yyyy"));
    case LabelRole:
        return nonEmptyLabel(row.statement);
    case AmountTextRole:
        return CurrencyFormatter::format(m_currency, row.statement.amount);
    case IncomeRole:
        return !isExpense(row.statement);
    case KindTextRole:
        return TransactionTypes::label(isExpense(row.statement) ? TransactionType::Expense
                                                                : TransactionType::Income);
    case BudgetIndexRole:
        // indexOf() gives -1 for a budget not in the list, which the shift turns into 0, the entry
        // for no budget.
        return row.budget.isEmpty() ? 0 : int(m_budgets.indexOf(row.budget)) + 1;
    case CheckedRole:
        return row.checked;
    case DuplicateRole:
        return row.duplicate;
    default:
        return {};
    }
}

QHash<int, QByteArray> ImportPreviewModel::roleNames() const {
    return {
        {DateTextRole, "dateText"}, {LabelRole, "label"},         {AmountTextRole, "amountText"},
        {IncomeRole, "income"},     {KindTextRole, "kindText"},   {BudgetIndexRole, "budgetIndex"},
        {CheckedRole, "checked"},   {DuplicateRole, "duplicate"},
    };
}
