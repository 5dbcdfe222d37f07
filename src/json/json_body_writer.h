#pragma once

#include <QByteArray>
#include <QString>

// Writes one flat JSON object member by member, in the order the members are added. Numbers are
// always written as reals: 1500 goes out as 1500.0, which QJsonDocument would write as 1500.
class JsonBodyWriter {
public:
    JsonBodyWriter& add(const QString& key, const QString& value);
    JsonBodyWriter& add(const QString& key, double value);
    JsonBodyWriter& add(const QString& key, bool value);
    // A string literal is text, not a boolean.
    JsonBodyWriter& add(const QString& key, const char* value) { return add(key, QString::fromUtf8(value)); }

    QByteArray bytes() const { return m_bytes + '}'; }

    // The shortest text that reads back as the same double, with ".0" on a whole value; exponent form
    // from 1e21 on. Throws std::domain_error for NaN and infinities, which JSON cannot carry.
    static QByteArray numberText(double value);

private:
    JsonBodyWriter& member(const QString& key, const QByteArray& encodedValue);

    QByteArray m_bytes = "{";
};
