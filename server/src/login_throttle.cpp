/*
 * Stores each failed sign-in as a database row and counts an e-mail's rows in a sliding window;
 * the caller supplies the clock.
 */
#include "login_throttle.h"

LoginThrottle::LoginThrottle(Sql& sql)
    : m_sql(sql) {}

bool LoginThrottle::isBlocked(const QString& email, qint64 nowMs) {
    const qint64 recent = m_sql
                              .value("SELECT COUNT(*) FROM login_failures WHERE email = ? AND failed_ms > ?",
                                     {email, nowMs - windowMs})
                              .toLongLong();
    return recent >= maxFailures;
}

void LoginThrottle::recordFailure(const QString& email, qint64 nowMs) {
    WriteTransaction transaction(m_sql);
    // The cut-off is the exact complement of the one in isBlocked, so a failure that still counts
    // at nowMs stays.
    m_sql.exec("DELETE FROM login_failures WHERE email = ? AND failed_ms <= ?", {email, nowMs - windowMs});
    m_sql.exec("INSERT INTO login_failures (email, failed_ms) VALUES (?, ?)", {email, nowMs});
    transaction.commit();
}

void LoginThrottle::clear(const QString& email) {
    m_sql.exec("DELETE FROM login_failures WHERE email = ?", {email});
}
