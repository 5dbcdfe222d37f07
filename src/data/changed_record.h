#pragma once

#include "decode_error.h"

#include <QJsonValue>
#include <optional>

// The record a create or update replied with. The backend has made the change whatever its reply
// holds, so a reply that is not an object, or does not decode, gives no record instead of an error:
// callers must not report a change that succeeded as a failure.
template <typename Record> std::optional<Record> changedRecord(const QJsonValue& reply) {
    if (!reply.isObject())
        return std::nullopt;
    try {
        return Record::fromJson(reply.toObject());
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}
