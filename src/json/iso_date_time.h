#pragma once

#include <QDateTime>
#include <QString>

// A date-time as it travels on the wire. QDateTime stops at milliseconds; the microseconds within the
// millisecond ride along so that a date read from the backend goes back out unchanged.
struct IsoDateTime {
    QDateTime dateTime;
    int microsecond = 0; // 0 to 999, below dateTime's millisecond

    IsoDateTime() = default;
    IsoDateTime(QDateTime value, int micro = 0)
        : dateTime(std::move(value))
        , microsecond(micro) {}

    bool operator==(const IsoDateTime&) const = default;

    // Year-month-day, optionally "T" or a blank and hours:minutes, optional seconds and fraction, then
    // optionally "Z" or an offset (+hh, +hhmm, +hh:mm). Without a zone the result is local wall-clock
    // time; with one it is the UTC instant, kept in UTC. Throws DecodeError on any other text.
    static IsoDateTime parse(const QString& text);

    // Four-digit year to seconds, ".mmm", three more digits only when the microseconds are not zero,
    // and "Z" only for a UTC time; other zones are written as UTC.
    QString toString() const;
};
