#pragma once

#include "store/sql.h"

#include <QHostAddress>
#include <QString>

// Failed logins are counted in the database, so every server process sharing it applies the
// same limits. Within 15 minutes, 5 failures for one e-mail from one client address refuse that
// e-mail from that address, and 20 failures from one address, whatever the e-mails, refuse that
// address; either lasts until the oldest counted failure leaves the window. A stranger's
// failures therefore never lock the owner out from another address. Expired failures are
// deleted as new ones are written, so the table holds one window's worth at most.
struct LoginAttempt {
    QString email;
    QString address; // see throttleKey()
    qint64 nowMs;
};

bool isLoginThrottled(Sql& sql, const LoginAttempt& attempt);
void recordLoginFailure(Sql& sql, const LoginAttempt& attempt);
// A successful login forgets the failures for its e-mail from its address, and only those.
void clearLoginFailures(Sql& sql, const LoginAttempt& attempt);

// The address a client is counted under: its IPv4 address, or the /64 network of an IPv6
// address, since one IPv6 client usually holds a whole /64.
QString throttleKey(const QHostAddress& peer);

constexpr int maxFailuresPerAccount = 5;
constexpr int maxFailuresPerAddress = 20;
constexpr qint64 throttleWindowMs = 15 * 60 * 1000;
