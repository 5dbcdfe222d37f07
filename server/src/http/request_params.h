#pragma once

#include "router.h"

#include <QTimeZone>
#include <optional>

// An item id from a path, the route's first "{}" unless told; anything but a positive integer is a
// record that does not exist (404).
qint64 pathId(const Request& request, qsizetype capture = 0);

// Reads a non-negative integer query parameter, `fallback` when absent; 422 otherwise.
qint64 queryCount(const Request& request, const QString& key, qint64 fallback);

// An optional query parameter that must be one of `allowed`; 422 otherwise.
std::optional<QString> queryChoice(const Request& request, const QString& key, const QStringList& allowed);
// An optional "true" or "false"; 422 otherwise.
std::optional<bool> queryBool(const Request& request, const QString& key);
// An optional integer from `lowest` to `highest`, `fallback` when absent; 422 otherwise.
qint64 queryBounded(const Request& request, const QString& key, qint64 lowest, qint64 highest,
                    qint64 fallback);

// "tz": an IANA time zone name, UTC when absent; 422 for a name the system does not know.
QTimeZone queryZone(const Request& request);
// An optional ISO 8601 instant, as milliseconds since the epoch; a date or time without offset is
// wall-clock time in `zone`. 422 when it cannot be read.
std::optional<qint64> queryInstant(const Request& request, const QString& key, const QTimeZone& zone);

// Cursors are opaque to clients: a few integers, base64url-encoded. queryCursor() reads one of
// `parts` integers, nothing when the parameter is absent; 422 when it is not one of ours.
QString cursorText(const QList<qint64>& values);
std::optional<QList<qint64>> queryCursor(const Request& request, const QString& key, qsizetype parts);
