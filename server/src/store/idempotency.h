#pragma once

#include "http/router.h"
#include "sql.h"

#include <QJsonObject>
#include <optional>

// Makes a create safe to repeat. A request may carry an "Idempotency-Key" (1 to 255 visible ASCII
// characters). The first request with a key claims it, and its answer is stored with its write, in the
// write's own transaction: a crash never leaves one without the other. A repeat with the same key and
// the same request gets that answer again, with "Idempotent-Replayed: true", and writes nothing; the
// same key with another request is 422; a repeat while the first still runs is 409. Keys belong to a
// scope (a user, or the e-mail a registration is for) and expire after 24 hours.
//
// Claims are rows under a unique key, so server instances sharing a database see each other's. A
// claim whose write never committed (its process was killed) is taken over by a repeat once it is
// older than any request can run.
//
// Use: construct it before the write; if claim() returns an answer, send that; otherwise write, call
// complete() with the answer inside the write's transaction, and commit.
class IdempotentCreate {
public:
    static constexpr qint64 lifetimeMs = 24 * 3600 * 1000;
    static constexpr qint64 abandonedAfterMs = 120 * 1000;

    // Reads the request's key; throws 400 when it is malformed. `significant` is what makes two
    // requests the same: the members of the body that define the write (all of them, or all but a
    // secret the caller checks itself on a repeat).
    IdempotentCreate(Sql& sql, const Request& request, QString scope, const QJsonObject& significant);
    // Releases a claim whose answer was not stored, so a repeat runs the write again.
    ~IdempotentCreate();
    IdempotentCreate(const IdempotentCreate&) = delete;
    IdempotentCreate& operator=(const IdempotentCreate&) = delete;

    // Without a key, nothing. Otherwise claims it in a transaction of its own and returns nothing, or
    // returns the answer stored for an earlier identical request; throws 422 or 409 as above.
    std::optional<Response> claim();
    // Stores the answer of the claimed write; call it inside the write's transaction. Throws 409 when
    // the claim was taken over meanwhile, which rolls the write back.
    void complete(const Response& answer);

private:
    Sql& m_sql;
    QString m_scope;
    QString m_key;
    QString m_fingerprint;
    std::optional<qint64> m_claimedMs;
};

QString userScope(qint64 userId);
QString emailScope(const QString& normalisedEmail);

// The 422 for a key that came with another request.
[[noreturn]] void keyUsedForAnotherRequest();
