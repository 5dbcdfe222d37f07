#include "log_capture.h"
#include "session/token_storage.h"
#include "task_outcome.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

// With no session bus, and so no Secret Service, the token lives in memory for the run.
class TestTokenStorageWithoutSecretService : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    static std::optional<QString> read() { return valueOf(TokenStorage().readToken()); }

    // Every file under the user's folders that holds `needle`.
    QStringList filesContaining(const QByteArray& needle) const {
        QStringList found;
        QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
                found.append(file.fileName());
        }
        return found;
    }

private slots:
    void initTestCase() {
        // Before anything touches D-Bus: no bus to reach, and every per-user folder in a fresh place.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        qunsetenv("DISPLAY");
        for (const char* variable :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(variable, m_home.path().toUtf8());
    }

    void tokenIsKeptInMemoryAndNeverWritten() {
        LogCapture log;
        QCOMPARE(read(), std::nullopt);
        QVERIFY(TokenStorage::usesMemoryFallback());

        QCOMPARE(failureOf(TokenStorage().saveToken(QStringLiteral("memory-only-token-42"))), QString());
        // Every request reads the token: a read must leave it in place for the next one.
        QCOMPARE(read(), QStringLiteral("memory-only-token-42"));
        QCOMPARE(read(), QStringLiteral("memory-only-token-42"));
        QCOMPARE(filesContaining("memory-only-token-42"), QStringList());

        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        QCOMPARE(read(), std::nullopt);
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());

        const QStringList lines = log.messages(QStringLiteral("mivora.storage"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("in memory for this run only"), qPrintable(lines.first()));
    }
};

QTEST_GUILESS_MAIN(TestTokenStorageWithoutSecretService)
#include "tst_token_storage_without_secret_service.moc"
