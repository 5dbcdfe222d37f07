/*
 * Reads a request body as a JSON object and takes typed values from it, ending the request with a
 * 422 at the first one that does not fit. The body goes through parseJsonObject() once, then
 * handlers ask for members by key. Required and optional readers share the same type checks and
 * differ only in what a missing member means. A member sent as null counts as missing in both.
 */
#include "json_input.h"

#include "http_error.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace {

[[noreturn]] void reject(const QString& detail) {
    throw HttpError{QHttpServerResponder::StatusCode::UnprocessableEntity, detail};
}

QString checkedString(const QJsonValue& value, const QString& key) {
    if (!value.isString())
        reject(QStringLiteral("'%1' must be a string").arg(key));
    const QString text = value.toString();
    // The length is counted in UTF-16 units, so a character such as an emoji counts as two. The
    // limit itself is still accepted.
    if (text.size() > maxTextLength)
        reject(QStringLiteral("'%1' is longer than %2 characters").arg(key).arg(maxTextLength));
    return text;
}

double checkedNumber(const QJsonValue& value, const QString& key) {
    // A number sent as text, such as "12", is refused and not converted.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        reject(QStringLiteral("'%1' must be a number").arg(key));
    return value.toDouble();
}

QJsonValue present(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    // Undefined is what QJsonObject gives for an absent key. Both cases stop here, so the type
    // checks see only real values.
    if (value.isUndefined() || value.isNull())
        reject(QStringLiteral("'%1' is required").arg(key));
    return value;
}

} // namespace

QJsonObject parseJsonObject(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        reject(QStringLiteral("malformed JSON: %1").arg(error.errorString()));
    // A well-formed array parses without error but has no members to look up, so it is refused
    // separately.
    if (!document.isObject())
        reject(QStringLiteral("the body must be a JSON object"));
    return document.object();
}

QString requiredString(const QJsonObject& object, const QString& key) {
    return checkedString(present(object, key), key);
}

double requiredNumber(const QJsonObject& object, const QString& key) {
    return checkedNumber(present(object, key), key);
}

QString optionalString(const QJsonObject& object, const QString& key, const QString& fallback) {
    const QJsonValue value = object.value(key);
    // Only a missing or null member gives the fallback; a wrong type is still a 422, so a client's
    // mistake is not hidden. The fallback itself skips the length check.
    return value.isUndefined() || value.isNull() ? fallback : checkedString(value, key);
}

double optionalNumber(const QJsonObject& object, const QString& key, double fallback) {
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull() ? fallback : checkedNumber(value, key);
}

bool optionalBool(const QJsonObject& object, const QString& key, bool fallback) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    // Checked explicitly because toBool() would quietly turn 1 or "true" into false.
    if (!value.isBool())
        reject(QStringLiteral("'%1' must be a boolean").arg(key));
    return value.toBool();
}
