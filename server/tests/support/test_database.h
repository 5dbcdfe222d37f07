#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A fresh, empty database for one test: a SQLite file in a temporary folder, or, when the test
// runs with MIVORA_TEST_BACKEND=postgres, a new database on the cluster named by
// MIVORA_TEST_POSTGRES_URL, dropped afterwards.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    static bool wantsPostgres();
    // Why the test cannot run here, or an empty text.
    static QString unavailableReason();

    // Empty when the database could not be created; see error().
    QString location() const { return m_location; }
    QString error() const { return m_error; }

    // Runs one statement through a connection of the test's own, for fixtures the API cannot
    // create (an expired token, for instance). Returns the driver's error text, empty on success.
    QString exec(const QString& statement);
    // The first column of the first row of a query, for checks the API cannot make; the
    // driver's error text when the query fails.
    QVariant value(const QString& statement);

private:
    QTemporaryDir m_folder;
    QString m_location;
    QString m_postgresName;
    QString m_error;
};
