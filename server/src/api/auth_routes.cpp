/*
 * Creates accounts, signs users in and out, and identifies the caller of the routes that need one.
 * Login hands out a random token and stores its digest with an expiry; later requests present the
 * token, authenticate() digests it again and looks up the row, and logout deletes that row.
 * Register and login reduce the e-mail address to the same form, which the plain equality in the
 * queries depends on. Refusals are thrown as HttpError, so a helper that refuses does not return
 * to its caller.
 */
#include "auth_routes.h"

#include "auth/login_throttle.h"
#include "auth/passwords.h"
#include "auth/tokens.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "store/idempotency.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

constexpr qsizetype minPasswordLength = 8;

[[noreturn]] void unprocessable(const QString& detail) {
    throw HttpError{Status::UnprocessableEntity, detail};
}

[[noreturn]] void unauthorized(const QString& detail) {
    throw HttpError{Status::Unauthorized, detail};
}

QString normalisedEmail(const QString& email) {
    return email.trimmed().toLower();
}

bool isPlausibleEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

// Reads by position, so the row must come from a query that selects userColumns; a change to the
// order of one needs the same change in the other.
QJsonObject userJson(const Row& row) {
    return {{"id", row[0].toLongLong()},       {"email", row[1].toString()},
            {"first_name", row[2].toString()}, {"last_name", row[3].toString()},
            {"currency", row[4].toString()},   {"subscription_type", row[5].toString()}};
}

const QString userColumns = QStringLiteral("id, email, first_name, last_name, currency, subscription_type");

// The input is checked first, then the idempotency key is claimed, and the account is written
// last. A malformed body is thus refused before it can take a key.
Response registerUser(Sql& sql, const Request& request) {
    const QJsonObject body = parseJsonObject(request.body);
    const QString email = normalisedEmail(requiredString(body, "email", TextKind::Email));
    const QString password = requiredString(body, "password", TextKind::Secret);
    const QString firstName = requiredString(body, "first_name").trimmed();
    const QString lastName = requiredString(body, "last_name").trimmed();
    const QString currency = requiredString(body, "currency").trimmed();
    if (!isPlausibleEmail(email))
        unprocessable(QStringLiteral("'email' is not a valid e-mail address"));
    if (password.size() < minPasswordLength)
        unprocessable(QStringLiteral("'password' must hold at least %1 characters").arg(minPasswordLength));
    if (currency.isEmpty())
        unprocessable(QStringLiteral("'currency' must not be empty"));

    // The password stays out of the stored fingerprint; a repeat proves it against the account instead.
    QJsonObject significant = body;
    significant.remove(QStringLiteral("password"));
    IdempotentCreate once(sql, request, emailScope(email), significant);
    // The fingerprint cannot tell two passwords apart, so the earlier answer is returned after the
    // password sent now has matched the account's hash.
    if (std::optional<Response> earlier = once.claim()) {
        const std::optional<Row> account =
            sql.row("SELECT password_hash FROM users WHERE email = ?", {email});
        if (!account || !verifyPassword(account->at(0).toByteArray(), password.toUtf8()))
            keyUsedForAnotherRequest();
        return *earlier;
    }

    const QString conflict = QStringLiteral("An account with this e-mail already exists");
    // This early look spares the slow hash when the address is taken. It does not replace the
    // catch below, since another request can still insert in between.
    if (sql.row("SELECT id FROM users WHERE email = ?", {email}))
        throw HttpError{Status::Conflict, conflict};
    // Hashing is slow by design, so it is done before the write transaction opens and does not
    // lengthen it.
    const QByteArray hash = hashPassword(password.toUtf8());
    try {
        // Declared inside the try block, the transaction has already ended when the catch clause
        // runs its query. PostgreSQL would refuse that query in a transaction that has failed.
        WriteTransaction transaction(sql);
        const std::optional<Row> created =
            sql.row("INSERT INTO users (email, password_hash, first_name, last_name, currency, created_ms) "
                    "VALUES (?, ?, ?, ?, ?, ?) RETURNING " +
                        userColumns,
                    {email, QString::fromLatin1(hash), firstName, lastName, currency,
                     QDateTime::currentMSecsSinceEpoch()});
        const Response answer = jsonResponse(userJson(*created), Status::Created);
        // The answer is stored in the same transaction as the account, so a repeat cannot find one
        // without the other.
        once.complete(answer);
        transaction.commit();
        return answer;
    } catch (const SqlError&) {
        // Another request registered the same address between the check and the insert.
        if (sql.row("SELECT id FROM users WHERE email = ?", {email}))
            throw HttpError{Status::Conflict, conflict};
        // The address is still free, so the insert failed for some other reason, which is left to
        // the caller.
        throw;
    }
}

QString formField(const QUrlQuery& form, const QString& key, TextKind kind) {
    // Tells a missing field from an empty one; an empty value goes on to checkCharacters().
    if (!form.hasQueryItem(key))
        unprocessable(QStringLiteral("form field '%1' is required").arg(key));
    const QString value = form.queryItemValue(key, QUrl::FullyDecoded);
    checkCharacters(value, key, kind);
    return value;
}

// The blanks are restored before parsing and the percent codes decoded after it, so a password
// sent as "a%2Bb+c" is read as "a+b c".
Response login(Sql& sql, qint64 tokenLifetimeMs, const Request& request) {
    // Form encoding writes a blank as "+", which QUrlQuery would otherwise keep as a plus sign.
    const QUrlQuery form(QString::fromUtf8(request.body).replace(QLatin1Char('+'), QLatin1String("%20")));
    const QString email = normalisedEmail(formField(form, "username", TextKind::Email));
    const QByteArray password = formField(form, "password", TextKind::Secret).toUtf8();

    // The clock is read once: the same instant serves the throttle, the purge of old tokens and
    // the new expiry. The throttle is asked before any password is verified, so a blocked login
    // costs no hash.
    const LoginAttempt attempt{email, throttleKey(request.peer), QDateTime::currentMSecsSinceEpoch()};
    if (isLoginThrottled(sql, attempt))
        throw HttpError{Status::TooManyRequests, QStringLiteral("Too many failed logins; try again later")};

    const std::optional<Row> user = sql.row("SELECT id, password_hash FROM users WHERE email = ?", {email});
    // An unknown address also pays for one password check, against a decoy, and the comma operator
    // then yields false. Without it, such a login would be answered sooner than one with a wrong
    // password, though both get the same message.
    const bool accepted =
        user ? verifyPassword(user->at(1).toByteArray(), password) : (verifyAgainstDecoy(password), false);
    if (!accepted) {
        // Recorded first, because unauthorized() throws and nothing after it would run.
        recordLoginFailure(sql, attempt);
        unauthorized(QStringLiteral("Incorrect email or password"));
    }
    clearLoginFailures(sql, attempt);
    const qint64 now = attempt.nowMs;

    const QByteArray token = newToken();
    // Each successful login clears the expired tokens of all users, not just this one's.
    sql.exec("DELETE FROM tokens WHERE expires_ms <= ?", {now});
    // The table receives the digest; the token itself leaves in the reply and cannot be read back
    // from the row.
    sql.exec("INSERT INTO tokens (token_hash, user_id, expires_ms) VALUES (?, ?, ?)",
             {QString::fromLatin1(tokenDigest(token)), user->at(0), now + tokenLifetimeMs});
    return jsonResponse(QJsonObject{{"access_token", QString::fromLatin1(token)}, {"token_type", "bearer"}});
}

// The digest of the request's bearer token; 401 without one.
QString presentedTokenDigest(const Request& request) {
    const QByteArray header = request.header("Authorization");
    const QByteArray scheme = "bearer ";
    // The scheme is compared without regard to case, and a header with nothing after "Bearer " is
    // refused here. "Bearer abc" gives the digest of "abc".
    if (header.size() <= scheme.size() || header.left(scheme.size()).toLower() != scheme)
        unauthorized(QStringLiteral("Not authenticated"));
    return QString::fromLatin1(tokenDigest(header.mid(scheme.size()).trimmed()));
}

Caller authenticate(Sql& sql, const Request& request) {
    const QString digest = presentedTokenDigest(request);
    const std::optional<Row> found = sql.row("SELECT t.user_id, t.expires_ms, u.currency FROM tokens t "
                                             "JOIN users u ON u.id = t.user_id WHERE t.token_hash = ?",
                                             {digest});
    if (!found)
        unauthorized(QStringLiteral("Invalid token"));
    // A token is already expired at the exact millisecond of expires_ms, the same limit as the
    // purge in login().
    if (found->at(1).toLongLong() <= QDateTime::currentMSecsSinceEpoch()) {
        sql.exec("DELETE FROM tokens WHERE token_hash = ?", {digest});
        unauthorized(QStringLiteral("Token expired"));
    }
    return {found->at(0).toLongLong(), found->at(2).toString()};
}

Response me(Sql& sql, const Request&, const Caller& caller) {
    const std::optional<Row> user =
        sql.row("SELECT " + userColumns + " FROM users WHERE id = ?", {caller.userId});
    // The token was accepted, but the user's row may be gone by the time of this second query.
    if (!user)
        unauthorized(QStringLiteral("Invalid token"));
    return jsonResponse(userJson(*user));
}

// Changes the caller's currency, the one setting a signed-in user changes; the reply is the user as
// GET /auth/me gives it. Amounts already journaled keep the currency they were written with.
Response updateMe(Sql& sql, const Request& request, const Caller& caller) {
    const QJsonObject body = parseJsonObject(request.body);
    const QString currency = requiredString(body, "currency").trimmed();
    if (currency.isEmpty())
        unprocessable(QStringLiteral("'currency' must not be empty"));
    // RETURNING gives the row as just changed, so no second query can see a different state.
    const std::optional<Row> user = sql.row(
        "UPDATE users SET currency = ? WHERE id = ? RETURNING " + userColumns, {currency, caller.userId});
    if (!user)
        unauthorized(QStringLiteral("Invalid token"));
    return jsonResponse(userJson(*user));
}

// Revokes the presented token; the user's other sessions go on. A token that is already
// revoked, expired or unknown is answered the same way (as OAuth revocation does), so a repeated
// sign-out never looks like an expired session to the client.
Response logout(Sql& sql, const Request& request) {
    sql.exec("DELETE FROM tokens WHERE token_hash = ?", {presentedTokenDigest(request)});
    return noContent();
}

} // namespace

void addAuthRoutes(Router& router, qint64 tokenLifetimeMs) {
    // The routes added with addForUser() take a Caller, and this function is what produces it.
    router.setAuthenticator(authenticate);
    router.add(Method::Post, "/auth/register", registerUser, Cost::PasswordHash);
    router.add(
        Method::Post, "/auth/login",
        [tokenLifetimeMs](Sql& sql, const Request& request) { return login(sql, tokenLifetimeMs, request); },
        Cost::PasswordHash);
    router.addForUser(Method::Get, "/auth/me", me);
    router.addForUser(Method::Patch, "/auth/me", updateMe);
    // Added without a Caller on purpose of the reply: through addForUser(), a revoked or expired
    // token would meet a 401 before logout() could answer it.
    router.add(Method::Post, "/auth/logout", logout);
}
