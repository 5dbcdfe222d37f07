/*
 * Counts recent login failures per address, and per e-mail at that address, to decide whether an
 * attempt is refused.
 */
#include "login_throttle.h"

bool isLoginThrottled(Sql& sql, const LoginAttempt& attempt) {
    // An aggregate without GROUP BY yields one row even when nothing matches, so the dereference
    // holds; COALESCE turns the null sum of that case into 0.
    const Row counts = *sql.row("SELECT COALESCE(SUM(CASE WHEN email = ? THEN 1 ELSE 0 END), 0), COUNT(*) "
                                "FROM login_failures WHERE address = ? AND failed_ms > ?",
                                {attempt.email, attempt.address, attempt.nowMs - throttleWindowMs});
    return counts[0].toLongLong() >= maxFailuresPerAccount || counts[1].toLongLong() >= maxFailuresPerAddress;
}

void recordLoginFailure(Sql& sql, const LoginAttempt& attempt) {
    WriteTransaction transaction(sql);
    sql.exec("DELETE FROM login_failures WHERE failed_ms <= ?", {attempt.nowMs - throttleWindowMs});
    sql.exec("INSERT INTO login_failures (email, address, failed_ms) VALUES (?, ?, ?)",
             {attempt.email, attempt.address, attempt.nowMs});
    transaction.commit();
}

void clearLoginFailures(Sql& sql, const LoginAttempt& attempt) {
    sql.exec("DELETE FROM login_failures WHERE address = ? AND email = ?", {attempt.address, attempt.email});
}

QString throttleKey(const QHostAddress& peer) {
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    // An IPv4 address mapped into IPv6 also lands here, so a client has one key whichever socket
    // type it reached.
    if (isV4)
        return QHostAddress(v4).toString();
    Q_IPV6ADDR network = peer.toIPv6Address();
    std::fill(network.c + 8, network.c + 16, quint8(0));
    return QHostAddress(network).toString() + QStringLiteral("/64");
}
