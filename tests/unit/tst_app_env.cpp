/*
 * Loads small environment texts and checks what the AppEnv getters make of them: trimmed values,
 * 30-second default timeouts, and errors for a missing address or an unusable file. The reader is
 * reached through static calls and so is shared by the tests; each one loads its own text before
 * reading anything.
 */
#include "env/app_env.h"
#include "env/dot_env.h"
#include "test_files.h"

#include <QTest>

class TestAppEnv : public QObject {
    Q_OBJECT

private slots:
    void timeoutParsing_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("spaces around 45") << QByteArray("  45  ") << 45;
        QTest::newRow("plus sign") << QByteArray("+12") << 12;
        // Only a whole number above zero counts. Zero, negative, decimal, non-numeric and empty
        // values all fall back to 30 without an error.
        QTest::newRow("zero") << QByteArray("0") << 30;
        QTest::newRow("negative") << QByteArray("-5") << 30;
        QTest::newRow("letters") << QByteArray("abc") << 30;
        QTest::newRow("decimal") << QByteArray("12.5") << 30;
        QTest::newRow("empty") << QByteArray("") << 30;
    }

    void timeoutParsing() {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        QTemporaryDir dir;
        // The value is inserted unquoted, so the spaces of the first row really reach the parser.
        loadEnvText(dir, "API_BASE_URL=http://x\nAPI_TIMEOUT_RECEIVE=" + value + "\n");
        QCOMPARE(AppEnv::apiTimeoutReceiveSeconds(), expected);
    }

    void onlyBaseUrlGivesThirtySecondTimeouts() {
        QTemporaryDir dir;
        loadEnvText(dir, "API_BASE_URL= http://127.0.0.1:8000/api \n");
        QCOMPARE(AppEnv::apiTimeoutConnectSeconds(), 30);
        QCOMPARE(AppEnv::apiTimeoutReceiveSeconds(), 30);
        QCOMPARE(AppEnv::apiTimeoutSendSeconds(), 30);
        QCOMPARE(AppEnv::apiBaseUrl(), QStringLiteral("http://127.0.0.1:8000/api"));
    }

    void commentsBlankLinesAndExportAreAccepted() {
        QTemporaryDir dir;
        // The first setting ends in \r\n and the last in \n. A carriage return or quote left in
        // place would end up in the address.
        loadEnvText(dir, "# backend\n\nexport API_BASE_URL=\"http://h:1\"\r\nAPI_TIMEOUT_SEND=7\n");
        QCOMPARE(AppEnv::apiBaseUrl(), QStringLiteral("http://h:1"));
        QCOMPARE(AppEnv::apiTimeoutSendSeconds(), 7);
    }

    void missingBaseUrlRaisesTheExactMessage() {
        QTemporaryDir dir;
        loadEnvText(dir, "API_TIMEOUT_SEND=7\n");
        try {
            AppEnv::apiBaseUrl();
            // Reached only when the getter returned normally; without it, a call that throws
            // nothing would pass.
            QFAIL("no error");
        } catch (const DotEnv::Error& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("API_BASE_URL variable not found. A non-null fallback is "
                                    "required for missing entries"));
        }
    }

    void missingOrEmptyFileFailsAndLeavesReaderUnloaded_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("failure");
        QTest::newRow("missing") << false << int(DotEnv::Failure::FileNotFound);
        QTest::newRow("empty") << true << int(DotEnv::Failure::EmptyFile);
    }

    void missingOrEmptyFileFailsAndLeavesReaderUnloaded() {
        QFETCH(bool, exists);
        QFETCH(int, failure);
        QTemporaryDir dir;
        // A valid file is loaded first, so the checks at the end prove that a failed load also
        // discards the earlier values.
        loadEnvText(dir, "API_BASE_URL=http://x\n");
        const QString path = dir.filePath(QStringLiteral("other.env"));
        if (exists) {
            // Opening for writing creates the file, and closing it unwritten at the end of the
            // block leaves it empty.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        try {
            DotEnv::load(path);
            QFAIL("no error");
        } catch (const DotEnv::Error& error) {
            QCOMPARE(int(error.failure()), failure);
        }
        QVERIFY(!DotEnv::isLoaded());
        QVERIFY_THROWS_EXCEPTION(DotEnv::Error, AppEnv::apiBaseUrl());
    }
};

QTEST_GUILESS_MAIN(TestAppEnv)
#include "tst_app_env.moc"
