/*
 * Reads request JSON into checked values and reports bad input by throwing. parseJsonObject yields
 * the object that the member readers take. Required readers go through present, which turns away
 * absent and null members; optional ones settle those cases themselves. Text and numbers then pass
 * the same checks either way. A fault in the body as a whole is thrown as a plain HttpError, a
 * fault in one member as a MemberError carrying its key.
 */
#include "json_input.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void reject(const QString& detail) {
    throw HttpError{Status::UnprocessableEntity, detail};
}

bool allowed(QChar c, TextKind kind) {
    if (c.unicode() == 0)
        return false;
    switch (kind) {
    case TextKind::Secret:
        return true;
    case TextKind::Note:
        // Carriage return is not excepted, so a note with "\r\n" line ends is refused.
        return c.category() != QChar::Other_Control || c == QLatin1Char('\n') || c == QLatin1Char('\t');
    case TextKind::Line:
        return c.category() != QChar::Other_Control;
    case TextKind::Email:
        // Other_Format covers characters such as the zero-width joiner, U+200D.
        return c.category() != QChar::Other_Control && c.category() != QChar::Other_Format;
    }
    return false;
}

QString checkedString(const QJsonValue& value, const QString& key, TextKind kind) {
    if (!value.isString())
        rejectMember(key, QStringLiteral("'%1' must be a string").arg(key));
    const QString text = value.toString();
    // The size counts UTF-16 units, so a character above U+FFFF counts as two. Exactly 1000 units
    // pass, and the check comes first so that the scan below stays bounded.
    if (text.size() > maxTextLength)
        rejectMember(key, QStringLiteral("'%1' is longer than %2 characters").arg(key).arg(maxTextLength));
    checkCharacters(text, key, kind);
    return text;
}

double checkedNumber(const QJsonValue& value, const QString& key) {
    // Text is not converted: the string "12" is refused here.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        rejectMember(key, QStringLiteral("'%1' must be a number").arg(key));
    // The limit itself is refused: 999999999999999 passes, 1e15 does not.
    if (std::abs(value.toDouble()) >= maxAmount)
        rejectMember(key, QStringLiteral("'%1' must be smaller than 1e15 in magnitude").arg(key));
    return value.toDouble();
}

QJsonValue present(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        rejectMember(key, QStringLiteral("'%1' is required").arg(key));
    return value;
}

} // namespace

void rejectMember(const QString& key, const QString& detail) {
    // MemberError derives from HttpError, so code that catches HttpError by reference handles it
    // too.
    throw MemberError{{Status::UnprocessableEntity, detail}, key};
}

void checkCharacters(const QString& text, const QString& key, TextKind kind) {
    const auto refused =
        std::find_if(text.begin(), text.end(), [kind](QChar c) { return !allowed(c, kind); });
    if (refused == text.end())
        return;
    // A tab in a Line gives "9", padded to "0009"; U+200D in an Email gives "200D".
    const QString code =
        QString::number(refused->unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper();
    rejectMember(key, QStringLiteral("'%1' must not hold the character U+%2").arg(key, code));
}

QJsonObject parseJsonObject(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        reject(QStringLiteral("malformed JSON: %1").arg(error.errorString()));
    // An array at the top level is well-formed JSON, so the parser's error alone would let it
    // through.
    if (!document.isObject())
        reject(QStringLiteral("the body must be a JSON object"));
    return document.object();
}

QString requiredString(const QJsonObject& object, const QString& key, TextKind kind) {
    return checkedString(present(object, key), key, kind);
}

double requiredNumber(const QJsonObject& object, const QString& key) {
    return checkedNumber(present(object, key), key);
}

QString optionalString(const QJsonObject& object, const QString& key, TextKind kind) {
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull() ? QStringLiteral("") : checkedString(value, key, kind);
}

double optionalNumber(const QJsonObject& object, const QString& key, double fallback) {
    const QJsonValue value = object.value(key);
    // The fallback is returned unchecked, so its range is up to the caller.
    return value.isUndefined() || value.isNull() ? fallback : checkedNumber(value, key);
}

bool optionalBool(const QJsonObject& object, const QString& key, bool fallback) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    // There is no conversion from other types: 0, 1 and "true" are refused.
    if (!value.isBool())
        rejectMember(key, QStringLiteral("'%1' must be a boolean").arg(key));
    return value.toBool();
}
