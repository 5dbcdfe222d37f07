/*
 * Turns the raw text of path captures and query parameters into checked values, or ends the
 * request by throwing. Query readers first look for the key: an absent one gives the fallback, UTC
 * or an empty optional, while a present but unreadable one gives a 422, even when its value is
 * empty. A bad path id is a 404 instead. cursorText() and queryCursor() are inverses and must
 * change together.
 */
#include "request_params.h"

#include "dates.h"
#include "http_error.h"

qint64 pathId(const Request& request, qsizetype capture) {
    bool ok = false;
    // A capture index the route does not have yields an empty string, which fails to parse and so
    // ends as a 404 too.
    const qint64 id = request.captures.value(capture).toLongLong(&ok);
    if (!ok || id <= 0)
        throw notFound();
    return id;
}

qint64 queryCount(const Request& request, const QString& key, qint64 fallback) {
    if (!request.query.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const qint64 value = request.query.queryItemValue(key).toLongLong(&ok);
    if (!ok || value < 0)
        throw HttpError{Status::UnprocessableEntity,
                        QStringLiteral("'%1' must be a non-negative integer").arg(key)};
    return value;
}

namespace {

[[noreturn]] void invalid(const QString& key, const QString& expected) {
    throw HttpError{Status::UnprocessableEntity, QStringLiteral("'%1' must be %2").arg(key, expected)};
}

} // namespace

std::optional<QString> queryChoice(const Request& request, const QString& key, const QStringList& allowed) {
    if (!request.query.hasQueryItem(key))
        return std::nullopt;
    // Full decoding lets a percent-encoded spelling of an allowed value match. The comparison is
    // case-sensitive.
    const QString value = request.query.queryItemValue(key, QUrl::FullyDecoded);
    if (!allowed.contains(value))
        invalid(key, QLatin1Char('"') + allowed.join(QLatin1String("\" or \"")) + QLatin1Char('"'));
    return value;
}

std::optional<bool> queryBool(const Request& request, const QString& key) {
    const std::optional<QString> value = queryChoice(request, key, {"true", "false"});
    return value ? std::optional(*value == QLatin1String("true")) : std::nullopt;
}

qint64 queryBounded(const Request& request, const QString& key, qint64 lowest, qint64 highest,
                    qint64 fallback) {
    // The fallback is returned without a range check, so callers choose one their own code can
    // handle.
    if (!request.query.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const qint64 value = request.query.queryItemValue(key).toLongLong(&ok);
    if (!ok || value < lowest || value > highest)
        invalid(key, QStringLiteral("an integer from %1 to %2").arg(lowest).arg(highest));
    return value;
}

QTimeZone queryZone(const Request& request) {
    if (!request.query.hasQueryItem("tz"))
        return QTimeZone::utc();
    const QByteArray name = request.query.queryItemValue("tz", QUrl::FullyDecoded).toUtf8();
    if (!QTimeZone::isTimeZoneIdAvailable(name))
        invalid("tz", QStringLiteral("an IANA time zone name such as \"Indian/Antananarivo\""));
    return QTimeZone(name);
}

std::optional<qint64> queryInstant(const Request& request, const QString& key, const QTimeZone& zone) {
    if (!request.query.hasQueryItem(key))
        return std::nullopt;
    std::optional<QDateTime> when = parseClientDate(request.query.queryItemValue(key, QUrl::FullyDecoded));
    if (!when)
        invalid(key, QStringLiteral("an ISO 8601 date"));
    // LocalTime marks a text that carried no offset. Its date and clock time are kept and placed
    // in `zone`: 08:00 in a UTC+3 zone becomes 05:00 UTC. Text with an offset already names an
    // instant and is left alone.
    if (when->timeSpec() == Qt::LocalTime)
        when = QDateTime(when->date(), when->time(), zone);
    return when->toMSecsSinceEpoch();
}

QString cursorText(const QList<qint64>& values) {
    QByteArray text;
    // {12, 7} becomes "12.7" and then "MTIuNw". The URL alphabet and the dropped padding let it
    // stand in a query string without escaping.
    for (const qint64 value : values)
        text += (text.isEmpty() ? "" : ".") + QByteArray::number(value);
    return QString::fromLatin1(text.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QList<qint64>> queryCursor(const Request& request, const QString& key, qsizetype parts) {
    if (!request.query.hasQueryItem(key))
        return std::nullopt;
    // Without the abort flag, Qt would skip illegal characters and decode a damaged cursor into
    // other numbers.
    const auto decoded = QByteArray::fromBase64Encoding(request.query.queryItemValue(key).toLatin1(),
                                                        QByteArray::Base64UrlEncoding |
                                                            QByteArray::AbortOnBase64DecodingErrors);
    const QList<QByteArray> fields = decoded ? decoded.decoded.split('.') : QList<QByteArray>();
    QList<qint64> values;
    for (const QByteArray& field : fields) {
        bool ok = false;
        const qint64 value = field.toLongLong(&ok);
        if (!ok)
            break;
        values.append(value);
    }
    // Both counts are needed: with `parts` 2, "5.6.x" stops after two good values but has three
    // fields. A failed decode leaves both lists empty.
    if (values.size() != parts || fields.size() != parts)
        invalid(key, QStringLiteral("a cursor from a previous answer"));
    return values;
}
