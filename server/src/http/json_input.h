#pragma once

#include "http_error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Readers for request bodies. Each throws HttpError 422 naming the member at fault, so handlers
// read their input top to bottom and never see a half-valid value.

// A 422 about one member, which it names, so a reader of a list of records can say which record and
// member were refused.
struct MemberError : HttpError {
    QString member;
};
[[noreturn]] void rejectMember(const QString& key, const QString& detail);

QJsonObject parseJsonObject(const QByteArray& body);

// Which characters a text member may hold. None may hold U+0000 or another control character,
// except that a note may hold line feeds and tabs; an e-mail may hold no format character
// either (invisible characters would make two addresses look alike). A secret is only kept
// free of U+0000, which no database stores.
enum class TextKind { Line, Note, Email, Secret };

// Throws 422 naming `key` when `text` holds a character its kind refuses.
void checkCharacters(const QString& text, const QString& key, TextKind kind);

QString requiredString(const QJsonObject& object, const QString& key, TextKind kind = TextKind::Line);
// Numbers are amounts: finite, and below 1e15 in magnitude, so sums of many stay exact to the
// cent and never overflow.
double requiredNumber(const QJsonObject& object, const QString& key);

// An absent or null member takes the fallback; a present one must have the right type.
// An absent text is empty but not null: a null QString would be stored as SQL NULL.
QString optionalString(const QJsonObject& object, const QString& key, TextKind kind = TextKind::Line);
double optionalNumber(const QJsonObject& object, const QString& key, double fallback = 0.0);
bool optionalBool(const QJsonObject& object, const QString& key, bool fallback = false);

// Text members are bounded so a single record cannot hold the whole body limit several times over.
constexpr qsizetype maxTextLength = 1000;
constexpr double maxAmount = 1e15;
