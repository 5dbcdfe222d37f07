#pragma once

#include "net/http_error.h"
#include "net/record_requests.h"
#include "json/decode_error.h"

#include <exception>
#include <optional>

// The record as the backend holds it now, with its version, when `failure` is the 412 that refuses an
// edit or deletion made on an older version; nothing for any other failure.
template <typename Record> std::optional<Record> currentAfterRefusal(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        const std::optional<HttpResponse>& response = error.response();
        if (!response || response->status != 412 || !response->body.isObject())
            return std::nullopt;
        try {
            return Record::fromJson(response->body.toObject()).withVersion(entityTagVersion(*response));
        } catch (const DecodeError&) {
            return std::nullopt;
        }
    } catch (...) {
        return std::nullopt;
    }
}
