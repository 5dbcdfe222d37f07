#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct Reply {
    int status = 0;
    QByteArray body;
    Headers headers;

    QJsonObject object() const;
    QJsonArray array() const;
    // True when the body is a JSON object whose "detail" is a non-empty text.
    bool hasDetail() const;
    // The value of a header of the reply, empty when it is absent.
    QByteArray header(const QByteArray& name) const;
};

// Talks HTTP to a server the way the desktop client does: JSON bodies, a form for the login,
// and "Authorization: Bearer" once a token is set.
class ApiClient {
public:
    explicit ApiClient(const QUrl& baseUrl);

    void setToken(const QByteArray& token) { m_token = token; }
    QByteArray token() const { return m_token; }

    Reply get(const QString& path);
    Reply post(const QString& path, const QJsonObject& body);
    Reply put(const QString& path, const QJsonObject& body);
    Reply remove(const QString& path);
    Reply send(const QByteArray& verb, const QString& path, const QByteArray& body,
               const QByteArray& contentType, const Headers& headers = {});
    // A JSON body with extra request headers, such as Idempotency-Key or If-Match.
    Reply sendJson(const QByteArray& verb, const QString& path, const QJsonObject& body,
                   const Headers& headers);

    // Starts a request without waiting for it; finish() waits for its reply.
    QNetworkReply* start(const QByteArray& verb, const QString& path, const QByteArray& body,
                         const QByteArray& contentType, const Headers& headers = {});
    static Reply finish(QNetworkReply* reply);

    Reply registerUser(const QString& email, const QString& password);
    Reply login(const QString& email, const QString& password);
    // Registers and logs in; keeps the token. Returns false when either step fails.
    bool signUp(const QString& email, const QString& password = QStringLiteral("correct horse battery"));

private:
    QNetworkAccessManager m_manager;
    QUrl m_baseUrl;
    QByteArray m_token;
};

QJsonObject transactionBody(const QString& designation, double amount, const QString& date,
                            const QString& type = QStringLiteral("sortie"), bool imprevu = false);
QJsonObject budgetBody(const QString& name, double limit, const QString& period);

// A local wall-clock date as the client writes it, e.g. "2026-12-15T10:30:00.000".
QString clientDate(const QDateTime& when);

// Every read that counts transactions or budgets, side by side, by path: the lists, this month's
// and all-time summaries, the analytics and the budgets.
QJsonObject everyFigure(ApiClient& client);

// Reads every page of the caller's transactions; the server caps a page at 100 records.
QJsonArray everyTransaction(ApiClient& client);
