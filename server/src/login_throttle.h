#pragma once

#include "sql.h"

#include <QString>

// Failed logins are counted per e-mail in the database, so every server process sharing it
// applies the same limit: after 5 failures within 15 minutes that e-mail is refused until the
// oldest of them leaves the window.
class LoginThrottle {
public:
    explicit LoginThrottle(Sql& sql);

    bool isBlocked(const QString& email, qint64 nowMs);
    void recordFailure(const QString& email, qint64 nowMs);
    void clear(const QString& email);

    static constexpr int maxFailures = 5;
    static constexpr qint64 windowMs = 15 * 60 * 1000;

private:
    Sql& m_sql;
};
