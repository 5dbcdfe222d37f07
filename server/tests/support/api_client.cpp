/*
 * Sends blocking HTTP requests for the tests and builds the request bodies and combined reads they
 * share. The verb helpers all end in send(), which is start() followed by finish(); a test calls
 * those two itself to have several requests under way at once. The token that signUp() or
 * setToken() stores goes out with each later request. HTTP errors are not thrown: they come back
 * as a Reply with its status.
 */
#include "api_client.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QUrlQuery>

// A body that is not JSON, or is JSON of another shape, gives an empty object, so callers can look
// up members without checking first.
QJsonObject Reply::object() const {
    return QJsonDocument::fromJson(body).object();
}

QJsonArray Reply::array() const {
    return QJsonDocument::fromJson(body).array();
}

// Names are compared without regard to case, as HTTP requires; with a repeated header the first
// value wins.
QByteArray Reply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool Reply::hasDetail() const {
    const QJsonValue detail = object().value("detail");
    return detail.isString() && !detail.toString().isEmpty();
}

ApiClient::ApiClient(const QUrl& baseUrl)
    : m_baseUrl(baseUrl) {
    // Keeps a proxy configured on the machine from getting between the tests and the server.
    m_manager.setProxy(QNetworkProxy::NoProxy);
    // A transfer that stalls for 60 seconds is aborted, which also ends the wait in finish().
    m_manager.setTransferTimeout(60000);
}

QNetworkReply* ApiClient::start(const QByteArray& verb, const QString& path, const QByteArray& body,
                                const QByteArray& contentType, const Headers& headers) {
    // `path` is appended as text, so it carries its own leading slash and query, already encoded
    // where needed.
    QNetworkRequest request(QUrl(m_baseUrl.toString() + path));
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token);
    // Set last, so a caller's header replaces one of the same name set above, Authorization
    // included.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return m_manager.sendCustomRequest(request, verb, body);
}

Reply ApiClient::finish(QNetworkReply* reply) {
    // A reply may already be finished when several were started together. Its signal has then been
    // emitted, and a loop waiting for it would never quit.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Without an HTTP response, as when the connection is refused, the attribute is missing and
    // the status is 0.
    Reply result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                 reply->rawHeaderPairs()};
    // The reply is released here, so the caller must not use the pointer after finish().
    reply->deleteLater();
    return result;
}

Reply ApiClient::send(const QByteArray& verb, const QString& path, const QByteArray& body,
                      const QByteArray& contentType, const Headers& headers) {
    return finish(start(verb, path, body, contentType, headers));
}

Reply ApiClient::sendJson(const QByteArray& verb, const QString& path, const QJsonObject& body,
                          const Headers& headers) {
    return send(verb, path, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", headers);
}

Reply ApiClient::get(const QString& path) {
    return send("GET", path, {}, {});
}

Reply ApiClient::post(const QString& path, const QJsonObject& body) {
    return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json");
}

Reply ApiClient::put(const QString& path, const QJsonObject& body) {
    return send("PUT", path, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json");
}

Reply ApiClient::remove(const QString& path) {
    return send("DELETE", path, {}, {});
}

Reply ApiClient::registerUser(const QString& email, const QString& password) {
    return post("/auth/register", QJsonObject{{"email", email},
                                              {"password", password},
                                              {"first_name", "Rova"},
                                              {"last_name", "Rakoto"},
                                              {"currency", "Ar"}});
}

Reply ApiClient::login(const QString& email, const QString& password) {
    QUrlQuery form;
    // QUrlQuery leaves a plus sign as it is, and a form decoder reads that as a space. Encoding
    // the value first sends "a+b" as "a%2Bb".
    form.addQueryItem("username", QString::fromUtf8(QUrl::toPercentEncoding(email)));
    form.addQueryItem("password", QString::fromUtf8(QUrl::toPercentEncoding(password)));
    return send("POST", "/auth/login", form.query(QUrl::FullyEncoded).toUtf8(),
                "application/x-www-form-urlencoded");
}

bool ApiClient::signUp(const QString& email, const QString& password) {
    if (registerUser(email, password).status != 201)
        return false;
    const Reply reply = login(email, password);
    // The token is replaced before the status is looked at, so a failed login leaves the client
    // without one, while a failed registration keeps the earlier token.
    m_token = reply.object().value("access_token").toString().toUtf8();
    return reply.status == 200 && !m_token.isEmpty();
}

QJsonObject transactionBody(const QString& designation, double amount, const QString& date,
                            const QString& type, bool imprevu) {
    return {{"designation", designation}, {"observation", ""},        {"date", date},
            {"amount", amount},           {"transaction_type", type}, {"isImprevu", imprevu}};
}

// The unit price is a quarter of the limit and the quantity is 4, so the two always agree with it:
// a limit of 200 gives 4 at 50.
QJsonObject budgetBody(const QString& name, double limit, const QString& period) {
    return {{"name", name},    {"limit", limit},  {"unit", "kg"}, {"unit_price", limit / 4},
            {"quantity", 4.0}, {"period", period}};
}

// The text carries no UTC offset, so it reads correctly only in the time zone of this process.
QString clientDate(const QDateTime& when) {
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QJsonObject everyFigure(ApiClient& client) {
    const QString month = QDate::currentDate().toString("yyyy-MM");
    // The range runs from the first of this month to the first of the next: in December 2026,
    // from=2026-12-01&to=2027-01-01. addMonths() shortens the day where needed, so 31 January
    // still leads to February.
    const QString period =
        "from=" + month + "-01&to=" + QDate::currentDate().addMonths(1).toString("yyyy-MM") + "-01";
    QJsonObject all;
    const QStringList reads{"/transactions/",
                            "/transactions/?order=date",
                            "/transactions/?order=date&category=Courses",
                            "/transactions/summary?" + period,
                            "/transactions/summary",
                            "/analytics/summary",
                            "/analytics/trend?" + period,
                            "/analytics/categories?" + period,
                            "/budgets/"};
    for (const QString& path : reads) {
        // A failed read is logged but still recorded under its path, so the result has the same
        // keys whatever the server answers.
        const Reply reply = client.get(path);
        if (reply.status != 200)
            qWarning() << path << "answered" << reply.status << reply.body;
        // The lists answer with an array and the summaries with an object, so the body decides
        // which one is stored.
        all.insert(path, QJsonDocument::fromJson(reply.body).isArray() ? QJsonValue(reply.array())
                                                                       : QJsonValue(reply.object()));
    }
    return all;
}

QJsonArray everyTransaction(ApiClient& client) {
    QJsonArray all;
    // A page with fewer than 100 records is the last. With 250 records the third page holds 50 and
    // ends the loop; with exactly 200 it takes a third, empty page to know.
    for (int skip = 0;; skip += 100) {
        const QJsonArray page = client.get(QString("/transactions/?skip=%1&limit=100").arg(skip)).array();
        for (const QJsonValue& record : page)
            all.append(record);
        if (page.size() < 100)
            return all;
    }
}
