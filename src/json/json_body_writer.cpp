/*
 * Builds a JSON object as bytes by appending each encoded member to a buffer that begins with the
 * opening brace. The closing brace is added only to the copy bytes() returns, so members can still
 * be added afterwards.
 */
#include "json_body_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace {
// JSON string escaping as Qt does it, taken from a one-element array.
QByteArray quoted(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Dropping the first and last byte removes the array brackets: ["a"] leaves "a" with its
    // quotes.
    return array.mid(1, array.size() - 2);
}
} // namespace

JsonBodyWriter& JsonBodyWriter::add(const QString& key, const QString& value) {
    return member(key, quoted(value));
}

JsonBodyWriter& JsonBodyWriter::add(const QString& key, double value) {
    return member(key, numberText(value));
}

JsonBodyWriter& JsonBodyWriter::add(const QString& key, bool value) {
    return member(key, value ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
}

JsonBodyWriter& JsonBodyWriter::member(const QString& key, const QByteArray& encodedValue) {
    // A size of 1 means only the opening brace is there, so the first member gets no comma.
    if (m_bytes.size() > 1)
        m_bytes += ',';
    m_bytes += quoted(key) + ':' + encodedValue;
    return *this;
}

QByteArray JsonBodyWriter::numberText(double value) {
    if (!std::isfinite(value))
        throw std::domain_error("A JSON number must be finite");
    // Fixed notation would spell out every digit of such a magnitude.
    if (std::abs(value) >= 1e21)
        return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    QByteArray text = QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains('.'))
        text += ".0";
    return text;
}
