#pragma once

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QStringList>
#include <optional>

struct ServerOptions {
    QHostAddress address;
    quint16 port;
    bool isPublic;
    QString database; // a SQLite file path or a postgresql:// URL
    qint64 tokenLifetimeSeconds;
};

// Reads the command line, then MIVORA_* variables for what it leaves out. Returns nothing and
// sets `error` when an option is invalid; --help and --version exit from here.
std::optional<ServerOptions> parseOptions(const QStringList& arguments,
                                          const QProcessEnvironment& environment, QString& error);
