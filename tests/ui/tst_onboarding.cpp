#include "app_window.h"
#include "task_outcome.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

// The first-run introduction on the real root QML, with a fresh preference file.
class TestOnboarding : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindow> m_app;

    QObject* controller() const { return m_app->object(QStringLiteral("onboardingController")); }
    int currentPage() const { return controller()->property("currentPage").toInt(); }
    bool settled(int page) const {
        return currentPage() == page && !controller()->property("moving").toBool();
    }

    void click(const QString& objectName) {
        QQuickItem* item = m_app->visibleItem(objectName);
        QVERIFY2(item, qPrintable(objectName));
        QTest::mouseClick(m_app->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

private slots:
    void init() {
        // The key-ring is shared by the suites of a run: a session another left behind would open the
        // dashboard after the introduction instead of the login screen.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_app.reset();
        m_app = std::make_unique<AppWindow>();
        m_app->load();
        QVERIFY(m_app->visibleItem(QStringLiteral("onboardingScreen")));
    }

    void cleanup() { m_app.reset(); }

    void skipOnTheFirstPageLeadsToLogin() {
        QCOMPARE(currentPage(), 0);
        click(QStringLiteral("skipButton"));
        QVERIFY(m_app->providers().prefs()->state().onboardingSeen);
        // The login screen waits for the stored session to be read from the key-ring, slow on a busy
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("loginScreen")), 20000);
        QCOMPARE(m_app->router().location(), QStringLiteral("/login"));
    }

    void automaticAdvanceReachesTheLastPageAndStays() {
        QSignalSpy moves(controller(), SIGNAL(moveRequested(int)));
        controller()->setProperty("autoAdvanceInterval", 20);
        QTRY_VERIFY(settled(3));
        QCOMPARE(moves.count(), 3);
        QVERIFY(!m_app->visibleItem(QStringLiteral("skipButton")));
        QVERIFY(!m_app->visibleItem(QStringLiteral("nextButton")));
        QVERIFY(m_app->visibleItem(QStringLiteral("doneButton")));
        QVERIFY(!moves.wait(200));
        QCOMPARE(currentPage(), 3);
    }

    void nextAndDotsMoveAndDoneEnds() {
        controller()->setProperty("autoAdvanceInterval", 3600000);
        click(QStringLiteral("nextButton"));
        QVERIFY(!m_app->visibleItem(QStringLiteral("nextButton"))->isEnabled());
        QTRY_VERIFY(settled(1));
        QVERIFY(m_app->visibleItem(QStringLiteral("nextButton"))->isEnabled());
        QCOMPARE(m_app->visibleItem(QStringLiteral("dot1"))->width(), 22.0);

        click(QStringLiteral("dot3"));
        QTRY_VERIFY(settled(3));
        click(QStringLiteral("dot0"));
        QTRY_VERIFY(settled(0));
        click(QStringLiteral("dot3"));
        QTRY_VERIFY(settled(3));

        click(QStringLiteral("doneButton"));
        QVERIFY(m_app->providers().prefs()->state().onboardingSeen);
        // The login screen waits for the stored session to be read from the key-ring, slow on a busy
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("loginScreen")), 20000);
    }
};

QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
