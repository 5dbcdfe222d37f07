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

// What a request costs the worker that runs it. Password hashing takes a large share of a core for a
// long while; a heavy read (a whole journal, the all-time dashboard summary) holds a worker and its
// database connection for longer than a page does. The worker pool bounds how many of each run at
// once, so the other workers stay free for light requests.
enum class Cost { Light, PasswordHash, HeavyRead };
