/*
 * Saves, reads and deletes the session token through separate `TokenStorage` instances, which must
 * all see one entry. init() deletes that entry before each test, so every test starts with none.
 */
#include "session/token_storage.h"
#include "task_outcome.h"

#include <QTest>

// Runs against the user's real Secret Service (scripts/test starts an unlocked one on a private bus).
class TestTokenStorage : public QObject {
    Q_OBJECT

    static std::optional<QString> read(const TokenStorage& storage) { return valueOf(storage.readToken()); }

private slots:
    void init() { QCOMPARE(failureOf(TokenStorage().deleteToken()), QString()); }

    void everyInstanceSharesTheOneEntry() {
        const TokenStorage writer;
        const TokenStorage reader;
        QCOMPARE(failureOf(writer.saveToken(QStringLiteral("first"))), QString());
        // Checked once a save has gone through. The fallback in memory is shared between instances
        // as well, so the comparisons below could pass without any Secret Service.
        QVERIFY2(!TokenStorage::usesMemoryFallback(),
                 "No Secret Service reachable: run the tests through scripts/test");
        QCOMPARE(read(reader), QStringLiteral("first"));

        QCOMPARE(failureOf(writer.saveToken(QStringLiteral("eyJ.second-token"))), QString());
        QCOMPARE(read(reader), QStringLiteral("eyJ.second-token"));

        QCOMPARE(failureOf(reader.deleteToken()), QString());
        QCOMPARE(read(writer), std::nullopt);
    }

    void emptyTokenIsStoredAsPresent() {
        QCOMPARE(failureOf(TokenStorage().saveToken(QString())), QString());
        // An empty token must stay distinct from an absent one, which reads as nullopt.
        const std::optional<QString> token = read(TokenStorage());
        QVERIFY(token.has_value());
        QVERIFY(token->isEmpty());
    }

    void deletingAnAbsentEntryCompletes() {
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        QCOMPARE(read(TokenStorage()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestTokenStorage)
#include "tst_token_storage.moc"
