#pragma once

#include "http/router.h"

// Optimistic concurrency for records that carry a version, which every update increments. Replies that
// return one record send its version as a strong ETag; PUT and DELETE honour If-Match.

QByteArray entityTag(qint64 version);

// True without If-Match, or when one of its entity tags (or "*") names this version. Comparison is
// strong: a weak tag never matches.
bool ifMatchAllows(const Request& request, qint64 version);

Response withEntityTag(Response response, qint64 version);

// True when the request asks, with "Prefer: versions", for a "version" member in each item of a list.
// Without it lists carry the members they always had.
bool wantsVersionMembers(const Request& request);

// 412: the record as it is now, with its tag; the caller changes nothing.
Response preconditionFailed(QByteArray currentRecord, qint64 version);
