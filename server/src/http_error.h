#pragma once

#include <QHttpServerResponder>
#include <QString>

// Thrown by any handler to end the request with a status and a {"detail": ...} body.
struct HttpError {
    QHttpServerResponder::StatusCode status;
    QString detail;
};
