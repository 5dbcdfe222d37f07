/*
 * Reads and writes wire dates, splitting the fraction between QTime's milliseconds and a separate
 * microsecond remainder. parse() matches the text by pattern, then checks the calendar values, and
 * toString() puts the two parts of the fraction back side by side.
 */
#include "iso_date_time.h"

#include "decode_error.h"

#include <QRegularExpression>

namespace {
const QRegularExpression& pattern() {
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?(Z|([+-])(\d{2})(?::?(\d{2}))?)?)?$)"));
    return re;
}

[[noreturn]] void notIso(const QString& text) {
    throw DecodeError(QStringLiteral("\"%1\" is not an ISO 8601 date").arg(text));
}

QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}
} // namespace

IsoDateTime IsoDateTime::parse(const QString& text) {
    const QRegularExpressionMatch m = pattern().match(text);
    if (!m.hasMatch())
        notIso(text);
    // A group that did not take part captures an empty string, which reads as 0: a date alone
    // becomes midnight.
    const auto part = [&m](int index) { return m.captured(index).toInt(); };

    // Digits beyond microseconds are cut off.
    const QString fraction = (m.captured(7) + QStringLiteral("000000")).left(6);
    // Padding to six digits makes ".5" 500000; ".1234567" is cut to 123456, giving 123 ms and 456
    // µs.
    const int micros = fraction.toInt();
    const QDate date(part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6), micros / 1000);
    // The pattern checks digits only, so "2026-02-30" matches and is refused here.
    if (!date.isValid() || !time.isValid())
        notIso(text);

    if (m.captured(8).isEmpty())
        return {QDateTime(date, time, Qt::LocalTime), micros % 1000};

    const int sign = m.captured(9) == QLatin1String("-") ? -1 : 1;
    // Subtracting the offset gives UTC: 10:00+02:00 becomes 08:00.
    const int offsetSeconds = sign * (part(10) * 3600 + part(11) * 60);
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    return {utc, micros % 1000};
}

QString IsoDateTime::toString() const {
    const bool utc = dateTime.timeSpec() != Qt::LocalTime;
    const QDateTime value = utc ? dateTime.toUTC() : dateTime;
    QString text = padded(value.date().year(), 4) + value.toString(QStringLiteral("-MM-ddTHH:mm:ss.zzz"));
    if (microsecond != 0)
        text += padded(microsecond, 3);
    if (utc)
        text += QLatin1Char('Z');
    return text;
}
