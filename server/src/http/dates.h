#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Reads an ISO 8601 date as clients send it: a calendar date, optionally followed by "T" or a
// blank and a time with optional seconds and fraction, optionally ending in "Z" or an offset.
// A time without a zone is wall-clock time in the server's zone.
std::optional<QDateTime> parseClientDate(const QString& text);

// UTC, millisecond precision, with a final "Z".
QString isoUtc(qint64 msecsSinceEpoch);
