/*
 * Checks which failed requests refusalText() turns into a message for a form, and in what words.
 * The refusal() helper packs a status and a body into an HttpError held by an exception pointer,
 * as the function takes it. One table pairs server details with their French text; the other holds
 * failures that must give no text at all.
 */
#include "net/http_error.h"
#include "ui/refusal_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <stdexcept>

namespace {
std::exception_ptr refusal(int status, const QByteArray& body) {
    HttpResponse response;
    response.status = status;
    response.rawBody = body;
    // A body that is not JSON parses to a null document, whose object() is empty, so such a
    // response has raw text but no detail member.
    response.body = QJsonDocument::fromJson(body).object();
    return std::make_exception_ptr(HttpError(HttpError::Kind::BadResponse,
                                             QStringLiteral("The server answered with status %1").arg(status),
                                             response));
}
} // namespace

// A request the server refused reads in the form's own French terms, never as the technical text of
// the failure.
class TestRefusalText : public QObject {
    Q_OBJECT

private slots:
    void serverDetailsInFrench_data() {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("shown");
        // The bound is exclusive, so the largest whole amount is 999 999 999 999 999, grouped with
        // no-break spaces that keep it on one line.
        QTest::newRow("amount too large")
            << "'amount' must be smaller than 1e15 in magnitude"
            << QStringLiteral("Montant trop grand (au plus 999\u00a0999\u00a0999\u00a0999\u00a0999)");
        QTest::newRow("budget total too large")
            << "'limit' must be smaller than 1e15 in magnitude"
            << QStringLiteral("Prix total trop grand (au plus 999\u00a0999\u00a0999\u00a0999\u00a0999)");
        // The limit of 1000 is carried over from the detail, and the adjective agrees with the
        // field's gender: "longue" here, "requis" or "requise" below.
        QTest::newRow("text too long") << "'observation' is longer than 1000 characters"
                                       << QStringLiteral("Observation trop longue (au plus 1000 caractères)");
        QTest::newRow("missing amount") << "'amount' is required" << QStringLiteral("Montant requis");
        QTest::newRow("missing member")
            << "'designation' is required" << QStringLiteral("Désignation requise");
        QTest::newRow("refused character") << "'name' must not hold the character U+0000"
                                           << QStringLiteral("Désignation : caractère refusé (U+0000)");
        QTest::newRow("bad date") << "'date' must be an ISO 8601 date" << QStringLiteral("Date invalide");
        // Unrecognised details are kept behind a French prefix, so the server's reason is not
        // lost.
        QTest::newRow("a detail of another shape is shown as written")
            << "Budget introuvable" << QStringLiteral("Refusé par le serveur : Budget introuvable");
    }

    void serverDetailsInFrench() {
        QFETCH(QString, detail);
        const QByteArray body = QJsonDocument(QJsonObject{{"detail", detail}}).toJson();
        // The fallback text makes a missing result fail as a readable mismatch.
        QTEST(refusalText(refusal(422, body)).value_or(QStringLiteral("<none>")), "shown");
    }

    void otherFailuresAreNoRefusal_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // A detail alone is not enough: with status 500 it must not be shown as a refusal.
        QTest::newRow("server fault") << 500 << QByteArray(R"({"detail":"boom"})");
        QTest::newRow("no detail") << 422 << QByteArray(R"({"message":"no"})");
        QTest::newRow("not JSON") << 422 << QByteArray("Unprocessable");
    }

    void otherFailuresAreNoRefusal() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QCOMPARE(refusalText(refusal(status, body)), std::nullopt);
        // An exception that is not an HttpError must also give no text.
        QCOMPARE(refusalText(std::make_exception_ptr(std::runtime_error("disk full"))), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestRefusalText)
#include "tst_refusal_text.moc"
