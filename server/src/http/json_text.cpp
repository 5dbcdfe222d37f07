/*
 * Writes single JSON values onto the end of a byte array the caller owns. Commas, brackets and
 * colons are left to the caller.
 */
#include "json_text.h"

#include <QLocale>
#include <cmath>

void appendJsonString(QByteArray& out, QStringView text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    // Escaping can go byte by byte because the bytes of a multi-byte UTF-8 character are 0x80 or
    // above and never equal a quote, a backslash or a control character.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Where char is signed, bytes from 0x80 up are negative; without the cast they would
            // be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendJsonNumber(QByteArray& out, double number) {
    // Whole numbers that a double holds exactly are written without exponent, as Qt does.
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    // The magnitude test also keeps the qint64 cast in range. 3.0 is written as 3, while 0.1 and
    // 1e300 take the other branch.
    if (std::trunc(number) == number && std::abs(number) <= exactLimit)
        out += QByteArray::number(qint64(number));
    else
        out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
}

void appendJsonNumber(QByteArray& out, qint64 number) {
    out += QByteArray::number(number);
}

void appendJsonBool(QByteArray& out, bool value) {
    out += value ? "true" : "false";
}
