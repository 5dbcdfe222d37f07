#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Readers for request bodies. Each throws HttpError 422 naming the member at fault, so handlers
// read their input top to bottom and never see a half-valid value.

QJsonObject parseJsonObject(const QByteArray& body);

QString requiredString(const QJsonObject& object, const QString& key);
double requiredNumber(const QJsonObject& object, const QString& key);

// An absent or null member takes the fallback; a present one must have the right type.
// The default text is empty but not null: a null QString would be stored as SQL NULL.
QString optionalString(const QJsonObject& object, const QString& key,
                       const QString& fallback = QStringLiteral(""));
double optionalNumber(const QJsonObject& object, const QString& key, double fallback = 0.0);
bool optionalBool(const QJsonObject& object, const QString& key, bool fallback = false);

// Text members are bounded so a single record cannot hold the whole body limit several times over.
constexpr qsizetype maxTextLength = 1000;
