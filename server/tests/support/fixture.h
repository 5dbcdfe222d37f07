#pragma once

#include "api_client.h"
#include "server_process.h"
#include "test_database.h"

#include <memory>

// A fresh database with the real server running on it. Members are declared so that the
// server stops before its database is dropped.
class Fixture {
public:
    // Creates the database on first use and starts the server on it; returns what failed.
    QString start(const QStringList& extraArguments = {});

    ServerProcess& server() { return m_server; }
    TestDatabase& database() { return *m_database; }
    std::unique_ptr<ApiClient> client() const { return std::make_unique<ApiClient>(m_server.baseUrl()); }

private:
    std::unique_ptr<TestDatabase> m_database;
    ServerProcess m_server;
};
