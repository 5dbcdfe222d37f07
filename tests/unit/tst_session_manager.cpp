/*
 * Checks how SessionManager delivers an expired session to its listeners: each call to
 * sessionExpired() is queued, so nothing runs until the event loop turns, and a listener gets it
 * only if it was registered before the call and its context object still lives.
 */
#include "core/session_manager.h"

#include <QTest>

class TestSessionManager : public QObject {
    Q_OBJECT

private slots:
    void eventReachesEarlierListenersAfterTheCurrentTask() {
        SessionManager sessions;
        QObject context;
        int first = 0;
        int second = 0;
        int late = 0;
        sessions.onSessionExpired(&context, [&] { ++first; });
        sessions.onSessionExpired(&context, [&] { ++second; });

        sessions.sessionExpired();
        QCOMPARE(first, 0);
        sessions.onSessionExpired(&context, [&] { ++late; });

        // QTRY_COMPARE runs the event loop, which the queued calls wait for.
        QTRY_COMPARE(first, 1);
        QCOMPARE(second, 1);
        QCOMPARE(late, 0);
    }

    void everyEventIsDelivered() {
        SessionManager sessions;
        QObject context;
        int events = 0;
        sessions.onSessionExpired(&context, [&] { ++events; });
        sessions.sessionExpired();
        sessions.sessionExpired();
        QTRY_COMPARE(events, 2);
    }

    void listenerEndsWithItsContext() {
        SessionManager sessions;
        int events = 0;
        auto context = std::make_unique<QObject>();
        QObject witness;
        bool witnessed = false;
        sessions.onSessionExpired(context.get(), [&] { ++events; });
        sessions.onSessionExpired(&witness, [&] { witnessed = true; });
        sessions.sessionExpired();
        context.reset();
        // Zero events straight after the reset would prove nothing, as delivery is deferred
        // anyway; the witness shows that the queue has run.
        QTRY_VERIFY(witnessed);
        QCOMPARE(events, 0);
    }
};

QTEST_GUILESS_MAIN(TestSessionManager)
#include "tst_session_manager.moc"
