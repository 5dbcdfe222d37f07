/*
 * Checks that handing a BudgetTableModel a second list through setRecords() makes it emit
 * insertions, removals, moves and updates that fit the difference, and no model reset. Lists are
 * written as space-separated names, turned into records by budgets() and read back through the
 * model's record role by namesOf(). Each table row fills a new model with one list, attaches
 * signal spies, sets the other list, then compares content and signal counts.
 */
#include "features/budgets/budget_table_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
// A budget whose name stands for its content: "a" and "a2" share the id "a".
Budget budget(const QString& name) {
    return Budget(name.left(1), name, 100, 0, QString(), 0, 0, QStringLiteral("monthly"));
}

QList<Budget> budgets(const QString& names) {
    QList<Budget> list;
    // Skipping empty parts makes "" an empty list; otherwise the split would give one empty name
    // and so one budget with an empty id.
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append(budget(name));
    return list;
}

QString namesOf(const BudgetTableModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.data(model.index(row), BudgetTableModel::RecordRole).value<Budget>().name());
    return names.join(QLatin1Char(' '));
}
} // namespace

// A refetched list reaches the view as the few row changes it holds, never as a reset, so the view
// keeps its delegates and its scroll position.
class TestRecordListModel : public QObject {
    Q_OBJECT

private slots:
    void refetchesBecomeRowChanges_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("updated");

        // The numbers count signals, not rows: a, b and c arrive together as one insertion of
        // three rows.
        QTest::newRow("first fill, one insertion") << ""
                                                   << "a b c" << 1 << 0 << 0 << 0;
        QTest::newRow("same list, nothing") << "a b c"
                                            << "a b c" << 0 << 0 << 0 << 0;
        QTest::newRow("new record on top") << "a b c"
                                           << "d a b c" << 1 << 0 << 0 << 0;
        QTest::newRow("two new records at the end") << "a b"
                                                    << "a b c d" << 1 << 0 << 0 << 0;
        QTest::newRow("deleted in the middle") << "a b c d"
                                               << "a d" << 0 << 1 << 0 << 0;
        QTest::newRow("edited in place") << "a b c"
                                         << "a b2 c" << 0 << 0 << 0 << 1;
        QTest::newRow("moved up") << "a b c"
                                  << "c a b" << 0 << 0 << 1 << 0;
        QTest::newRow("emptied") << "a b c"
                                 << "" << 0 << 1 << 0 << 0;
        // b and d go in two removals as they are not adjacent, c moves above a, a becomes a2 in
        // one update, and e and f enter at opposite ends in two insertions.
        QTest::newRow("everything at once") << "a b c d"
                                            << "e c a2 f" << 2 << 2 << 1 << 1;
        // Two rows with the same id must both be kept, so the second a counts as one insertion.
        QTest::newRow("a key repeated") << "a b"
                                        << "a a b" << 1 << 0 << 0 << 0;
    }

    void refetchesBecomeRowChanges() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        BudgetTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRecords(budgets(before));

        // The spies are attached after the first fill, so they count only what the second
        // setRecords() emits.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy updated(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setRecords(budgets(after));

        QCOMPARE(namesOf(model), after);
        // The names prove the order; this compares the records themselves through the model's own
        // accessor.
        QCOMPARE(model.records(), budgets(after));
        QTEST(int(inserted.count()), "inserted");
        QTEST(int(removed.count()), "removed");
        QTEST(int(moved.count()), "moved");
        QTEST(int(updated.count()), "updated");
        QCOMPARE(reset.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecordListModel)
#include "tst_record_list_model.moc"
