/*
 * Follows a cached query through its life: watching starts a fetch, its answer lands as data or as
 * an error, invalidating refetches over the old data, and the last unwatch drops the value. The
 * fixture's query fetches through a Gate, where each fetch stays suspended until answer() or
 * fail() names its number. QueryWatch objects play the screens, so their scopes decide when
 * watching begins and ends. The registry test uses fetch functions that finish at once and counts
 * their calls.
 */
#include "net/http_error.h"
#include "query/query.h"
#include "query/query_registry.h"
#include "query/query_watch.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

// A backend whose answers the test releases one call at a time, in any order.
class Gate : public QObject {
    Q_OBJECT

public:
    // Counts the fetches started, from 1, across all queries sharing this gate. The latest count
    // is also the number that answers the latest fetch.
    int calls = 0;

    QCoro::Task<int> fetch() {
        // Kept in the coroutine's own frame, so a fetch still knows its number after later ones
        // have raised the counter.
        const int call = ++calls;
        while (true) {
            // A release wakes every suspended fetch, and those with another number go back to
            // waiting. Releases are not stored, so a call can be answered only after its fetch has
            // started.
            const auto [released, value, error] = co_await qCoro(this, &Gate::released);
            if (released != call)
                continue;
            // An empty error text marks success, so fail() needs a message: with an empty one the
            // fetch would return 0.
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
            co_return value;
        }
    }

    void answer(int call, int value) { release(call, value, QString()); }
    void fail(int call, const QString& error) { release(call, 0, error); }

signals:
    void released(int call, int value, const QString& error);

private:
    // Awaited signals resume their coroutines through queued calls: deliver them now, so the test
    // sees each answer land before it takes the next step.
    void release(int call, int value, const QString& error) {
        emit released(call, value, error);
        QCoreApplication::sendPostedEvents();
    }
};

class TestQuery : public QObject {
    Q_OBJECT

    Gate* m_gate = nullptr;
    std::unique_ptr<Query<int>> m_query;

    // -1 stands for "no value", so no test should use it as an answer.
    int value() const { return m_query->value().value_or(-1); }

private slots:
    void init() {
        m_gate = new Gate;
        m_query = std::make_unique<Query<int>>([gate = m_gate] { return gate->fetch(); });
    }

    void cleanup() {
        // The query goes first, because its fetch function holds a bare pointer to the gate.
        m_query.reset();
        delete m_gate;
    }

    void firstWatcherFetchesAndWatchersShareTheResult() {
        QCOMPARE(m_gate->calls, 0);
        QueryWatch first(m_query.get());
        QVERIFY(m_query->loading());
        QVERIFY(!m_query->hasData());
        // Joins the fetch already under way, so the count stays at 1.
        QueryWatch second(m_query.get());
        QCOMPARE(m_gate->calls, 1);

        m_gate->answer(1, 42);
        QVERIFY(!m_query->loading());
        QCOMPARE(value(), 42);
    }

    void lastUnwatchDropsTheValueAndTheNextWatcherFetchesAgain() {
        {
            QueryWatch first(m_query.get());
            m_gate->answer(1, 42);
            { QueryWatch second(m_query.get()); }
            QCOMPARE(value(), 42); // one watcher left: kept
        }
        QVERIFY(!m_query->hasData());
        QVERIFY(!m_query->loading());

        // Watching again starts from nothing: the earlier 42 must not reappear while call 2 is
        // pending.
        QueryWatch again(m_query.get());
        QCOMPARE(m_gate->calls, 2);
        QVERIFY(m_query->loading());
        QVERIFY(!m_query->hasData());
    }

    void invalidateRefetchesWhileKeepingThePreviousData_data() {
        QTest::addColumn<int>("refetched");
        QTest::addColumn<int>("dataSignals");
        QTest::newRow("another value") << 2 << 1;
        // dataChanged reports a different value, not a finished fetch: refetching 1 over 1 gives
        // no signal.
        QTest::newRow("the same value") << 1 << 0;
    }

    void invalidateRefetchesWhileKeepingThePreviousData() {
        QFETCH(int, refetched);
        QueryWatch watch(m_query.get());
        m_gate->answer(1, 1);
        // The spies are created after the first answer, so they count the refetch alone.
        QSignalSpy loading(m_query.get(), &QueryBase::loadingChanged);
        QSignalSpy data(m_query.get(), &QueryBase::dataChanged);
        QSignalSpy error(m_query.get(), &QueryBase::errorChanged);

        m_query->invalidate();
        QCOMPARE(m_gate->calls, 2);
        QVERIFY(m_query->loading());
        QCOMPARE(value(), 1);

        m_gate->answer(2, refetched);
        QVERIFY(!m_query->loading());
        QCOMPARE(value(), refetched);
        // One signal when invalidate() starts the fetch and one when its answer lands.
        QCOMPARE(loading.count(), 2);
        QTEST(int(data.count()), "dataSignals");
        QCOMPARE(error.count(), 0);
    }

    void invalidateWithoutWatchersFetchesNothing() {
        m_query->invalidate();
        QCOMPARE(m_gate->calls, 0);
        QVERIFY(!m_query->loading());
    }

    void aStaleFetchNeverLands() {
        QueryWatch watch(m_query.get());
        // Starts call 2 while call 1 is still waiting. They are then answered in reverse, and the
        // late 1 must not overwrite the 2.
        m_query->invalidate();
        m_gate->answer(2, 2);
        m_gate->answer(1, 1);
        QCOMPARE(value(), 2);
        QVERIFY(!m_query->loading());
    }

    void aFetchAnsweredAfterTheLastWatcherLeftIsDiscarded() {
        { QueryWatch watch(m_query.get()); }
        m_gate->answer(1, 1);
        QVERIFY(!m_query->hasData());
        QVERIFY(!m_query->loading());
    }

    void anErrorKeepsThePreviousDataUntilASuccess() {
        QueryWatch watch(m_query.get());
        QVERIFY(m_query->firstLoad());
        QVERIFY(m_query->errorMessage().isEmpty());
        m_gate->fail(1, QStringLiteral("HttpError [connectionError]: down"));
        QVERIFY(m_query->hasError());
        // A failure ends the first load just as data would, even with nothing to show yet.
        QVERIFY(!m_query->firstLoad());
        QCOMPARE(m_query->error(), QStringLiteral("HttpError [connectionError]: down"));
        QCOMPARE(m_query->errorMessage(), QStringLiteral("Erreur: HttpError [connectionError]: down"));
        QVERIFY(!m_query->hasData());

        m_query->invalidate();
        m_gate->answer(2, 5);
        m_query->invalidate();
        m_gate->fail(3, QStringLiteral("boom"));
        QVERIFY(m_query->hasError());
        // The 5 from call 2 stays available beside the error of call 3.
        QCOMPARE(value(), 5);

        m_query->invalidate();
        QVERIFY(m_query->hasError()); // still shown while the new fetch runs
        QVERIFY(!m_query->firstLoad());
        m_gate->answer(4, 6);
        QVERIFY(!m_query->hasError());
        QVERIFY(m_query->error().isEmpty());
        QVERIFY(m_query->errorMessage().isEmpty());
        QCOMPARE(value(), 6);
    }

    void aBackendFailureShowsTheHttpErrorText() {
        const HttpError failure(HttpError::Kind::BadResponse, QStringLiteral("status 500"));
        // With no co_await or co_return this lambda is not a coroutine: it throws out of the call
        // itself, before a task exists. The query has to turn that into an error too.
        Query<int> query([failure]() -> QCoro::Task<int> { throw failure; });
        QueryWatch watch(&query);
        QTRY_VERIFY(query.hasError());
        QCOMPARE(query.error(), failure.text());
    }

    void movingAWatchToAnotherQueryReleasesTheFirst() {
        Query<int> other([gate = m_gate] { return gate->fetch(); });
        QueryWatch watch(m_query.get());
        watch.setQuery(&other);
        QCOMPARE(m_query->watchers(), 0);
        QCOMPARE(other.watchers(), 1);
        watch.setQuery(nullptr);
        QCOMPARE(other.watchers(), 0);
    }

    // A follower hears every change of whichever query is watched, and never the drop that moving or
    // ending a watch causes: an owner being torn down is not called back.
    void followersHearTheWatchedQueryButNotItsDrop() {
        Query<int> other([gate = m_gate] { return gate->fetch(); });
        QObject receiver;
        int heard = 0;
        auto watch = std::make_unique<QueryWatch>();
        // Following comes before the first setQuery, so the start of the fetch is heard as well.
        watch->follow(&receiver, [&heard](QObject*) { ++heard; });
        watch->setQuery(m_query.get());
        QCOMPARE(heard, 1); // the fetch started
        m_gate->answer(1, 7);
        QCOMPARE(heard, 3); // the data, then the end of loading

        heard = 0;
        watch->setQuery(&other);
        QVERIFY(!m_query->hasData());
        QCOMPARE(heard, 1); // the other query's fetch started; the first one's drop went unheard
        // The gate numbers calls across both queries: the first query took 1, so this fetch is 2.
        m_gate->answer(2, 8);
        QCOMPARE(heard, 3);

        heard = 0;
        // Ending the watch drops the 8, but the follower must not hear of it.
        watch.reset();
        QVERIFY(!other.hasData());
        QCOMPARE(heard, 0);
    }

    void registryKeepsOneCachePerQueryAndTheJournalFollowsTheClient() {
        int journalFetches = 0;
        int budgetFetches = 0;
        QueryRegistry registry({
            .budgets =
                [&budgetFetches] {
                    ++budgetFetches;
                    return []() -> QCoro::Task<QList<Budget>> { co_return {}; }();
                },
            .summary = [] { return []() -> QCoro::Task<AnalyticsSummary> { co_return {}; }(); },
            .historyPage =
                [&journalFetches](int limit, QString) {
                    ++journalFetches;
                    // The inner closure is a temporary that is gone once the call returns. The
                    // limit is therefore passed as a parameter, which the coroutine copies into
                    // its frame, and not captured.
                    return [](int count) -> QCoro::Task<JournalPage> {
                        co_return JournalPage{QList<JournalEntry>(count), {}};
                    }(limit);
                },
            .newHistoryEntries = [] { return []() -> QCoro::Task<int> { co_return 0; }(); },
            .monthExpenses = [] { return []() -> QCoro::Task<QList<CategoryTotal>> { co_return {}; }(); },
            .monthUnforeseen = [] { return []() -> QCoro::Task<QList<Transaction>> { co_return {}; }(); },
        });
        QVERIFY(registry.analyticsProvider() != registry.dashboardAnalyticsProvider());

        // Two screens watching the budgets share one fetch and its cache.
        QueryWatch budgets(registry.budgetsProvider());
        QueryWatch budgetsAgain(registry.budgetsProvider());
        QCOMPARE(budgetFetches, 1);
        QVERIFY(registry.budgetsProvider()->hasData());

        registry.clientRebuilt();
        QCOMPARE(journalFetches, 0); // nobody watches it: nothing to refresh

        QueryWatch journal(registry.historyListProvider());
        // The fake page holds as many entries as were asked for, so its size reveals the limit the
        // registry passed. The value is there at once because this fetch never suspends.
        QCOMPARE(registry.historyListProvider()->value()->items.size(), QueryRegistry::historyPageSize);
        registry.clientRebuilt();
        // One fetch for the new watch and one for the rebuilt client. The budgets are watched too,
        // yet stay at 1: a rebuild refreshes the journal but not them.
        QCOMPARE(journalFetches, 2);
        QCOMPARE(budgetFetches, 1);
    }
};

QTEST_MAIN(TestQuery)
#include "tst_query.moc"
