/*
 * Rewrites text byte by byte, so a newline becomes \x0a, a backslash \x5c and é, in UTF-8,
 * \xc3\xa9.
 */
#include "log_text.h"

QByteArray escapedForLog(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '\\')
            out += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}
