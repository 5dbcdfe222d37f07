#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Typed reads of one member of a decoded JSON object. "Absent" means missing or null; a present
// value of another JSON type throws DecodeError naming the member.
namespace JsonFields {

bool isAbsent(const QJsonObject& object, const QString& key);

// Any JSON value as the text an identifier is kept as: 42 → "42", 2.5 → "2.5", "a7" → "a7",
// absent → "null".
QString idText(const QJsonObject& object, const QString& key);

QString string(const QJsonObject& object, const QString& key, const QString& fallback);
QString requiredString(const QJsonObject& object, const QString& key);
double number(const QJsonObject& object, const QString& key, double fallback);
double requiredNumber(const QJsonObject& object, const QString& key);
bool boolean(const QJsonObject& object, const QString& key, bool fallback);

// Checks a member that is read only for its type: absent, or of the given kind.
void expectInteger(const QJsonObject& object, const QString& key);
void expectString(const QJsonObject& object, const QString& key);
void expectNumber(const QJsonObject& object, const QString& key);

// A JSON array whose elements must all be numbers.
QList<double> numberList(const QJsonValue& value, const QString& key);

// The body of a list reply: a bare array, or an object holding the array under "items".
QJsonArray listBody(const QJsonValue& body);
// Each element of a list must be an object.
QJsonObject objectElement(const QJsonValue& element);

} // namespace JsonFields
