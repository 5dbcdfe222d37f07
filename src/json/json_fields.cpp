/*
 * Reads typed members out of decoded JSON and throws DecodeError when a value has the wrong type.
 * Readers with a fallback test for absence first and then pass to their strict counterpart, so a
 * fallback replaces a missing or null member but never hides a wrong type. The expect functions
 * reuse the same checks and drop the value.
 */
#include "json_fields.h"

#include "decode_error.h"
#include "json_body_writer.h"

#include <QJsonDocument>

namespace JsonFields {

namespace {
[[noreturn]] void wrongType(const QString& key, const char* expected) {
    throw DecodeError(QStringLiteral("\"%1\" must be %2").arg(key, QLatin1String(expected)));
}

// Qt keeps the JSON integer/real distinction of the text it parsed: 7 is an integer, 7.0 a real.
bool isInteger(const QJsonValue& value) {
    // QJsonValue reports one type, Double, for integers and reals alike; the variant's type tells
    // them apart.
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}
} // namespace

bool isAbsent(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull();
}

QString idText(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("null");
    if (value.isString())
        return value.toString();
    // Must come before the isDouble() test, which integers pass too. toInteger() also keeps
    // identifiers above 2^53 exact, where a double would lose digits.
    if (isInteger(value))
        return QString::number(value.toInteger());
    if (value.isDouble())
        return QString::fromLatin1(JsonBodyWriter::numberText(value.toDouble()));
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Only arrays and objects are left at this point; they become compact JSON text.
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QString string(const QJsonObject& object, const QString& key, const QString& fallback) {
    if (isAbsent(object, key))
        return fallback;
    return requiredString(object, key);
}

QString requiredString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    // A missing member reads as undefined and a null one as null; neither is a string, so both
    // throw the same error as a wrong type.
    if (!value.isString())
        wrongType(key, "a string");
    return value.toString();
}

double number(const QJsonObject& object, const QString& key, double fallback) {
    if (isAbsent(object, key))
        return fallback;
    return requiredNumber(object, key);
}

double requiredNumber(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        wrongType(key, "a number");
    return value.toDouble();
}

bool boolean(const QJsonObject& object, const QString& key, bool fallback) {
    if (isAbsent(object, key))
        return fallback;
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        wrongType(key, "a boolean");
    return value.toBool();
}

void expectInteger(const QJsonObject& object, const QString& key) {
    // An absent member passes; a fractional number such as 2.5 throws.
    if (!isAbsent(object, key) && !isInteger(object.value(key)))
        wrongType(key, "an integer");
}

void expectString(const QJsonObject& object, const QString& key) {
    // Called for its exception alone; the fallback is never seen.
    string(object, key, QString());
}

void expectNumber(const QJsonObject& object, const QString& key) {
    number(object, key, 0.0);
}

QList<double> numberList(const QJsonValue& value, const QString& key) {
    // Null or undefined throws here as well, whereas an empty array gives an empty list.
    if (!value.isArray())
        wrongType(key, "an array");
    QList<double> numbers;
    for (const QJsonValue& element : value.toArray()) {
        // One bad element rejects the whole list, and the error names the list's key rather than
        // the element's position.
        if (!element.isDouble())
            wrongType(key, "an array of numbers");
        numbers.append(element.toDouble());
    }
    return numbers;
}

QJsonArray listBody(const QJsonValue& body) {
    // An object without "items" yields undefined, which fails the array test below.
    const QJsonValue list = body.isObject() ? body.toObject().value(QStringLiteral("items")) : body;
    if (!list.isArray())
        throw DecodeError(QStringLiteral("The reply is neither a list nor an object with \"items\""));
    return list.toArray();
}

QJsonObject objectElement(const QJsonValue& element) {
    if (!element.isObject())
        throw DecodeError(QStringLiteral("A list element is not an object"));
    return element.toObject();
}

} // namespace JsonFields
