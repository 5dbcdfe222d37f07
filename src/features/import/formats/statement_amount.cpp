/*
 * Turns the amount texts of a statement into numbers when "." and "," may each mark decimals or
 * thousands. detectDecimalSeparator() weighs a whole column, since one text such as "1,234" can be
 * read two ways, and its answer fits the `decimal` that parseStatementAmount() needs for each
 * text. Neither keeps any state between calls.
 */
#include "statement_amount.h"

#include <QString>

namespace {

bool isGroupSpace(QChar c) {
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

bool isCurrencySign(QChar c) {
    return c == QChar(0x20AC) || c == u'$' || c == QChar(0x00A3);
}

QString withoutSpaces(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isGroupSpace(c))
            out.append(c);
    return out;
}

} // namespace

std::optional<double> parseStatementAmount(QStringView text, QChar decimal) {
    QString body = withoutSpaces(text);
    while (!body.isEmpty() && isCurrencySign(body.front()))
        body.remove(0, 1);
    while (!body.isEmpty() && isCurrencySign(body.back()))
        body.chop(1);
    bool negative = false;
    if (!body.isEmpty() && (body.front() == u'-' || body.front() == QChar(0x2212) || body.front() == u'+')) {
        negative = body.front() != u'+';
        body.remove(0, 1);
    }
    // Looked for again after the sign, so that both "€-5" and "-€5" are read.
    while (!body.isEmpty() && isCurrencySign(body.front()))
        body.remove(0, 1);

    const QChar group = decimal == u',' ? u'.' : u',';
    QString plain = negative ? QStringLiteral("-") : QString();
    bool seenDecimal = false;
    bool seenDigit = false;
    for (const QChar c : body) {
        // isDigit() also accepts the digits of other scripts; the second test leaves only 0 to 9.
        if (c.isDigit() && c.unicode() < 0x80) {
            plain.append(c);
            seenDigit = true;
        } else if (c == decimal && !seenDecimal) {
            plain.append(u'.');
            seenDecimal = true;
        } else if ((c == group || c == u'\'' || c == QChar(0x2019)) && seenDigit && !seenDecimal) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    // Texts such as "" or "-" pass the loop without a digit and are no amount.
    if (!seenDigit)
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<QChar> detectDecimalSeparator(const QStringList& amounts) {
    std::optional<QChar> repeated;
    std::optional<QChar> alone;
    std::optional<QChar> aloneBeforeThree;
    for (const QString& amount : amounts) {
        const qsizetype dots = amount.count(u'.');
        const qsizetype commas = amount.count(u',');
        if (dots > 0 && commas > 0)
            return amount.lastIndexOf(u'.') > amount.lastIndexOf(u',') ? u'.' : u',';
        if (dots > 1 || commas > 1) {
            if (!repeated)
                repeated = dots > 1 ? u',' : u'.';
            continue;
        }
        if (dots == 0 && commas == 0)
            continue;
        const QChar separator = dots == 1 ? u'.' : u',';
        const QString after = withoutSpaces(QStringView(amount).sliced(amount.indexOf(separator) + 1));
        qsizetype digits = 0;
        while (digits < after.size() && after[digits].isDigit())
            ++digits;
        // "1,234 €" leaves "234€", three digits, a weak vote for ","; "12.50" leaves two, a strong
        // vote for ".".
        std::optional<QChar>& vote = digits == 3 ? aloneBeforeThree : alone;
        if (!vote)
            vote = separator;
    }
    if (repeated)
        return repeated;
    return alone ? alone : aloneBeforeThree;
}
