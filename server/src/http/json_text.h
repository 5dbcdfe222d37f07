#pragma once

#include <QByteArray>
#include <QStringView>

// Appends JSON text straight to a byte array, for the replies that list records: building a
// QJsonDocument tree for a page costs more than reading the page from the database. The text
// is the one QJsonDocument writes in compact form, so replies do not change with the writer.

void appendJsonString(QByteArray& out, QStringView text);
void appendJsonNumber(QByteArray& out, double number);
void appendJsonNumber(QByteArray& out, qint64 number);
void appendJsonBool(QByteArray& out, bool value);
