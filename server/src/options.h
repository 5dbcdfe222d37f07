#pragma once

#include "http/http_limits.h"

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QStringList>
#include <optional>

struct ServerOptions {
    QHostAddress address;
    quint16 port;
    bool isPublic;
    QString database; // a SQLite file path or a postgresql:// URL
    QString portFile; // empty: none is written
    qint64 tokenLifetimeSeconds;
    int workers;
    int concurrentHashes;
    int concurrentHeavyReads;
    HttpLimits limits;
    QList<QHostAddress> trustedProxies;
};

// The longest accepted token lifetime: ten years keeps every expiry instant far inside the
// range of a millisecond count and of the dates written from it.
constexpr qint64 maxTokenLifetimeSeconds = 10LL * 366 * 24 * 3600;

// Reads the command line, then MIVORA_* variables for what it leaves out. Returns nothing and
// sets `error` when an option is invalid; --help and --version exit from here.
std::optional<ServerOptions> parseOptions(const QStringList& arguments,
                                          const QProcessEnvironment& environment, QString& error);
