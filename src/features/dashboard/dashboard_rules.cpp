/*
 * Pure functions for the header's texts and month spans, plus now(), the one that reads the system
 * clock; those given a moment convert it to local time before taking its day or hour.
 */
#include "dashboard_rules.h"

#include "json/decode_error.h"

#include <QLocale>
#include <chrono>

namespace DashboardRules {

QString greeting(const QTime& localTime) {
    if (localTime.hour() < 12)
        return QStringLiteral("Bonjour,");
    if (localTime.hour() < 18)
        return QStringLiteral("Bonne après-midi,");
    return QStringLiteral("Bonsoir,");
}

std::optional<QDateTime> visitInstant(const std::optional<QString>& lastVisit) {
    if (!lastVisit)
        return QDateTime();
    try {
        return IsoDateTime::parse(*lastVisit).dateTime;
    } catch (const DecodeError&) {
        // Keeps an unreadable visit distinct from the invalid QDateTime that stands for no visit.
        return std::nullopt;
    }
}

QString badgeText(int count) {
    if (count <= 0)
        return {};
    return count > 9 ? QStringLiteral("9+") : QString::number(count);
}

QString visitText(const IsoDateTime& now) {
    QString text = now.dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // These are the digits below the millisecond, padded to three: 123 ms and 45 µs end in
    // ".123045".
    if (now.microsecond != 0)
        text += QStringLiteral("%1").arg(now.microsecond, 3, 10, QLatin1Char('0'));
    return text;
}

IsoDateTime now() {
    using namespace std::chrono;
    const qint64 micro = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // QDateTime stops at milliseconds, so the rest is carried apart: 5123456 µs becomes 5123 ms
    // and 456 µs.
    return IsoDateTime(QDateTime::fromMSecsSinceEpoch(micro / 1000), int(micro % 1000));
}

Span monthAround(const QDateTime& moment) {
    const QDate day = moment.toLocalTime().date();
    const QDate first(day.year(), day.month(), 1);
    const QDateTime from(first, QTime(0, 0));
    // Backing off 1 ms from the next month's midnight suits any month length: February 2026 ends
    // on the 28th at 23:59:59.999.
    return {from, QDateTime(first.addMonths(1), QTime(0, 0)).addMSecs(-1)};
}

QString monthTitle(const QDateTime& moment) {
    const QDate day = moment.toLocalTime().date();
    return QLocale(QLocale::French).standaloneMonthName(day.month()) + QLatin1Char(' ') +
           QString::number(day.year());
}

} // namespace DashboardRules
