/*
 * Finds the written order of one nested object's keys by moving a single position forward through
 * the raw bytes. keysOf() walks the top-level members, skips the values it does not need and
 * collects the keys of the wanted object. Each helper leaves the position just after what it
 * consumed, which the next step relies on. Malformed text unwinds through an exception caught at
 * the entry point.
 */
#include "json_key_order.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
class Malformed {};

// Walks JSON text without building values; only object keys are decoded.
class Scanner {
public:
    explicit Scanner(const QByteArray& text)
        : m_text(text) {}

    QStringList keysOf(const QString& member) {
        QStringList found;
        forEachMember([&](const QString& key) {
            // Only top-level names are compared, since nested values are skipped whole. For
            // {"a":{"y":1,"x":2}} and "a" the result is y, x. If the member repeats, the last one
            // holding an object wins.
            if (key == member && peek() == '{')
                found = keys();
            else
                skipValue();
        });
        return found;
    }

private:
    QStringList keys() {
        QStringList names;
        forEachMember([&](const QString& key) {
            names.append(key);
            skipValue();
        });
        return names;
    }

    // At an object: calls `onMember` positioned on each member's value, which it must consume.
    template <typename F> void forEachMember(F onMember) {
        expect('{');
        if (peek() == '}') {
            ++m_pos;
            return;
        }
        while (true) {
            const QString key = decodeKey(stringToken());
            expect(':');
            onMember(key);
            const char next = peek();
            ++m_pos;
            if (next == '}')
                return;
            if (next != ',')
                throw Malformed();
        }
    }

    void skipValue() {
        const char first = peek();
        if (first == '"') {
            stringToken();
            return;
        }
        if (first != '{' && first != '[') {
            // A number, true, false or null ends at a delimiter, which stays unread for the
            // caller.
            while (m_pos < m_text.size() && !QByteArrayView(",}] \t\r\n").contains(m_text[m_pos]))
                ++m_pos;
            return;
        }
        int depth = 0;
        do {
            const char c = peek();
            // Strings are consumed whole so that brackets inside them do not change the depth.
            if (c == '"') {
                stringToken();
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            ++m_pos;
        } while (depth > 0);
    }

    QByteArray stringToken() {
        if (peek() != '"')
            throw Malformed();
        const qsizetype start = m_pos++;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. The step may pass the end of the text, hence the >= below.
        while (m_pos < m_text.size() && m_text[m_pos] != '"')
            m_pos += m_text[m_pos] == '\\' ? 2 : 1;
        if (m_pos >= m_text.size())
            throw Malformed();
        ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // Wrapping the token in an array gives QJsonDocument a container to parse and lets Qt resolve
    // the escapes.
    static QString decodeKey(const QByteArray& token) {
        return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
    }

    // The next character after white space, not consumed.
    char peek() {
        while (m_pos < m_text.size() && QByteArrayView(" \t\r\n").contains(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size())
            throw Malformed();
        return m_text[m_pos];
    }

    void expect(char c) {
        if (peek() != c)
            throw Malformed();
        ++m_pos;
    }

    // Held by reference: the text must outlive the scanner.
    const QByteArray& m_text;
    qsizetype m_pos = 0;
};
} // namespace

QStringList jsonMemberKeyOrder(const QByteArray& json, const QString& member) {
    try {
        return Scanner(json).keysOf(member);
    } catch (const Malformed&) {
        return {};
    }
}
