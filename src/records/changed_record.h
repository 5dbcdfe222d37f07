#pragma once

#include "net/record_requests.h"
#include "json/decode_error.h"

#include <optional>

// The record a create or update replied with. The backend has made the change whatever its reply
// holds, so a reply that is not an object, or does not decode, gives no record instead of an error:
// callers must not report a change that succeeded as a failure. Its version is the reply's ETag.
template <typename Record> std::optional<Record> changedRecord(const HttpResponse& reply) {
    if (!reply.body.isObject())
        return std::nullopt;
    try {
        return Record::fromJson(reply.body.toObject()).withVersion(entityTagVersion(reply));
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}
