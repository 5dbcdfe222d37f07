/*
 * Turns client date text into a QDateTime, and epoch milliseconds into UTC text. In
 * parseClientDate one regular expression settles the shape, QDate and QTime then check the ranges,
 * and the zone suffix selects local time, UTC or a fixed offset. Text with a wrong shape or an
 * impossible date gives nullopt.
 */
#include "dates.h"

#include <QRegularExpression>
#include <QTimeZone>

std::optional<QDateTime> parseClientDate(const QString& text) {
    // Anchored at both ends: a plain "$" would also accept a final line feed.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        R"((\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?(Z|[+-]\d{2}:?\d{2})?)")));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Cut or padded to milliseconds: "5" becomes "500", "123456" becomes "123", and a missing
    // fraction becomes "000".
    const QString fraction = m.captured(7).left(3).leftJustified(3, QLatin1Char('0'));
    // Groups that did not match are empty and convert to 0, so a bare date means midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), fraction.toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time);
    if (zone == QLatin1String("Z"))
        return QDateTime(date, time, QTimeZone::utc());
    const QString digits = QString(zone).remove(QLatin1Char(':'));
    const int hours = digits.mid(1, 2).toInt();
    const int minutes = digits.mid(3, 2).toInt();
    // Offsets in use run from -12:00 to +14:00; beyond ±14:00 Qt has no zone for them.
    if (minutes > 59 || hours * 60 + minutes > 14 * 60)
        return std::nullopt;
    // The sign covers hours and minutes alike: "-03:30" gives -(3 * 3600 + 30 * 60) = -12600
    // seconds.
    const int sign = digits.startsWith(QLatin1Char('-')) ? -1 : 1;
    const QDateTime when(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60)));
    return when.isValid() ? std::optional(when) : std::nullopt;
}

QString isoUtc(qint64 msecsSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs);
}
