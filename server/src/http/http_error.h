#pragma once

#include "http_types.h"

#include <QString>

// Thrown by any handler to end the request with a status and a {"detail": ...} body.
struct HttpError {
    Status status;
    QString detail;
};

// Every 404 carries this one body, so an answer never tells a malformed id from an unknown one
// or from another user's record.
inline HttpError notFound() {
    return {Status::NotFound, QStringLiteral("Not Found")};
}
