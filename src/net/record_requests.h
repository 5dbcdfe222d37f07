#pragma once

#include "http_request.h"
#include "http_response.h"

#include <QByteArray>
#include <QString>

// Requests that write a record safely. A create carries the Idempotency-Key of its form, so any repeat
// of it (the retry after a time-out, the transport's own resend, the user's second press) writes once.
// An edit or deletion carries If-Match with the version the record was read at, so it never overwrites
// a change made elsewhere: the backend answers 412 with the record as it is now.

HttpRequest createRequest(QString path, HttpBody body, const QByteArray& idempotencyKey);

// PUT or DELETE; without a known version (0) it applies whatever the record's version.
HttpRequest editRequest(QByteArray method, QString path, qint64 version, HttpBody body = {});

// A GET of a list whose items carry their "version".
HttpRequest versionedListRequest(QString path, QueryParams query = {});

// The version a reply's ETag names; 0 when it has none.
qint64 entityTagVersion(const HttpResponse& response);
