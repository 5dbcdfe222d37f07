#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The request methods the routes know; anything else is Other, which no route matches.
enum class Method { Get, Post, Put, Delete, Patch, Head, Options, Other };

Method methodFromName(const QByteArray& name);
QByteArray methodName(Method method);

// The status codes this server answers with.
enum class Status {
    Ok = 200,
    Created = 201,
    NoContent = 204,
    BadRequest = 400,
    Unauthorized = 401,
    NotFound = 404,
    MethodNotAllowed = 405,
    Conflict = 409,
    PreconditionFailed = 412,
    PayloadTooLarge = 413,
    UnprocessableEntity = 422,
    TooManyRequests = 429,
    RequestHeaderFieldsTooLarge = 431,
    InternalServerError = 500,
    ServiceUnavailable = 503,
};

using HeaderList = QList<QPair<QByteArray, QByteArray>>;
