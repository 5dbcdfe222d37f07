/*
 * Compares two sets of "METHOD /path" strings, one read from the OpenAPI document in the Qt
 * resources, the other from the route table of an Api object built in the test, with no request
 * sent. Both sides pass through the same path normalisation, so parameter names and trailing
 * slashes make no difference. The two set differences are checked separately, so a failure tells
 * which side lacks an operation.
 */
#include "api/api.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

// "/transactions/{id}" and "/transactions/{}/" alike become "/transactions/{}": the router ignores a
// trailing slash and names no parameters.
QString normalisedPath(const QString& path) {
    // Anchored at both ends, so a segment counts only when the braces enclose all of it: "{id}"
    // becomes "{}", while "v{id}" stays as it is.
    static const QRegularExpression parameter(QStringLiteral(R"(^\{[^/]*\}$)"));
    // Dropping empty parts is what removes the trailing slash; "/" alone leaves no segments and
    // comes back as "/".
    QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString& segment : segments) {
        if (parameter.match(segment).hasMatch())
            segment = QStringLiteral("{}");
    }
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

QString joined(const QSet<QString>& operations) {
    // A QSet has no fixed order; sorting keeps the failure message the same from run to run.
    QStringList sorted(operations.begin(), operations.end());
    sorted.sort();
    return sorted.join(QStringLiteral(", "));
}

} // namespace

// The routes the server registers and the operations of the OpenAPI document it serves are one set.
class OpenApiRoutesTest : public QObject {
    Q_OBJECT

private slots:
    void everyRouteIsDocumentedAndEveryOperationServed();
};

void OpenApiRoutesTest::everyRouteIsDocumentedAndEveryOperationServed() {
    QFile file(QStringLiteral(":/mivora-server/openapi.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    QVERIFY2(document.value("openapi").toString().startsWith("3.1."), "not an OpenAPI 3.1 document");

    // A path item can also hold members that are no operations, such as "parameters" or "summary",
    // so methods are looked up by name.
    static const QStringList methods{"get", "put", "post", "delete", "options", "head", "patch", "trace"};
    QSet<QString> documented;
    const QJsonObject paths = document.value("paths").toObject();
    for (auto path = paths.begin(); path != paths.end(); ++path) {
        const QJsonObject item = path.value().toObject();
        for (const QString& method : methods) {
            if (item.contains(method))
                documented.insert(method.toUpper() + ' ' + normalisedPath(path.key()));
        }
    }

    QSet<QString> served;
    for (const RouteName& route : Api(1000).routes())
        served.insert(QString::fromLatin1(methodName(route.method)) + ' ' + normalisedPath(route.pattern));

    // Two empty sets would pass both comparisons below.
    QVERIFY(!served.isEmpty());
    QVERIFY2((served - documented).isEmpty(), qPrintable("undocumented: " + joined(served - documented)));
    QVERIFY2((documented - served).isEmpty(),
             qPrintable("documented, not served: " + joined(documented - served)));
}

QTEST_GUILESS_MAIN(OpenApiRoutesTest)
#include "tst_openapi_routes.moc"
