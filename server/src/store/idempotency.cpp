/*
 * Claims a create's idempotency key as a row of idempotency_keys, stores the answer in that row
 * and replays it to a repeat. The constructor reads the key and fingerprints the request, claim()
 * commits a row whose status is null, and complete() fills in the answer inside the caller's
 * transaction. m_claimedMs ties these steps together: claim() sets it when this object owns the
 * row, and it must still equal the row's created_ms for complete() or the destructor to touch it.
 */
#include "idempotency.h"

#include "http/http_error.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>

namespace {

constexpr qsizetype maxKeyLength = 255;
const QByteArray replayedHeader = "Idempotent-Replayed";

[[noreturn]] void stillRunning() {
    throw HttpError{Status::Conflict,
                    QStringLiteral("A request with this Idempotency-Key is still running; repeat it later")};
}

QString readKey(const Request& request) {
    const QByteArray key = request.header("Idempotency-Key");
    if (key.isEmpty())
        return {};
    // The range leaves out the space, control characters and bytes above 0x7e, so fromLatin1()
    // below converts the key without loss.
    const bool visible = std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x21 && c <= 0x7e; });
    if (key.size() > maxKeyLength || !visible)
        throw HttpError{Status::BadRequest,
                        QStringLiteral("'Idempotency-Key' must be 1 to 255 visible ASCII characters")};
    return QString::fromLatin1(key);
}

// Method, path and a digest of the significant members; QJsonDocument writes keys sorted, so member
// order and spacing do not matter.
QString fingerprintOf(const Request& request, const QJsonObject& significant) {
    const QByteArray canonical = QJsonDocument(significant).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(methodName(request.method)) + ' ' + request.path + ' ' +
           QString::fromLatin1(QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex());
}

QString encodedHeaders(const HeaderList& headers) {
    QStringList lines;
    for (const auto& [name, value] : headers)
        lines.append(QString::fromLatin1(name + ": " + value));
    return lines.join('\n');
}

// Splits at the first ": ", so a value may hold that pair itself: "X-Note: a: b" gives the name
// X-Note and the value "a: b". Stored values must hold no line break, which would start another
// header.
HeaderList decodedHeaders(const QString& text) {
    HeaderList headers;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        headers.append({line.left(colon).toLatin1(), line.mid(colon + 2).toLatin1()});
    }
    return headers;
}

} // namespace

IdempotentCreate::IdempotentCreate(Sql& sql, const Request& request, QString scope,
                                   const QJsonObject& significant)
    : m_sql(sql)
    , m_scope(std::move(scope))
    , m_key(readKey(request))
    , m_fingerprint(m_key.isEmpty() ? QString() : fingerprintOf(request, significant)) {}

IdempotentCreate::~IdempotentCreate() {
    if (!m_claimedMs)
        return;
    try {
        // After a committed complete() the status is set and this matches nothing; after a
        // rollback it is null again and the row goes. The created_ms test spares a claim that a
        // repeat has taken over.
        m_sql.exec("DELETE FROM idempotency_keys WHERE scope = ? AND idem_key = ? AND status IS NULL "
                   "AND created_ms = ?",
                   {m_scope, m_key, *m_claimedMs});
    } catch (const SqlError&) {
        // Left behind, the claim is taken over by a repeat once it counts as abandoned.
    }
}

std::optional<Response> IdempotentCreate::claim() {
    if (m_key.isEmpty())
        return std::nullopt;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    WriteTransaction transaction(m_sql);
    // Clears expired keys of every scope first, so that the insert below finds an expired key
    // free.
    m_sql.exec("DELETE FROM idempotency_keys WHERE created_ms <= ?", {now - lifetimeMs});
    const int inserted = m_sql.exec(
        "INSERT INTO idempotency_keys (scope, idem_key, fingerprint, created_ms) VALUES (?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING",
        {m_scope, m_key, m_fingerprint, now});
    if (inserted == 1) {
        // The commit shows the claim to other connections before the write starts. m_claimedMs is
        // set after it, so a failed commit leaves the destructor nothing to release.
        transaction.commit();
        m_claimedMs = now;
        return std::nullopt;
    }
    const std::optional<Row> earlier =
        m_sql.row("SELECT fingerprint, status, body, headers, created_ms FROM idempotency_keys "
                  "WHERE scope = ? AND idem_key = ?",
                  {m_scope, m_key});
    if (!earlier)
        stillRunning(); // its write failed and the claim is being released
    // Compared before the status, so another request under this key gets 422 even while the first
    // one runs.
    if (earlier->at(0).toString() != m_fingerprint)
        keyUsedForAnotherRequest();
    if (!earlier->at(1).isNull()) {
        Response answer{Status(earlier->at(1).toInt()), earlier->at(2).toString().toUtf8(),
                        decodedHeaders(earlier->at(3).toString())};
        answer.headers.append({replayedHeader, "true"});
        return answer;
    }
    const qint64 claimedMs = earlier->at(4).toLongLong();
    // A claim 119,999 ms old still counts as running; at 120,000 ms it may be taken over.
    if (claimedMs > now - abandonedAfterMs)
        stillRunning();
    // Of two repeats that read the same claimedMs, the first changes created_ms and the second
    // then matches no row.
    const int taken =
        m_sql.exec("UPDATE idempotency_keys SET created_ms = ? WHERE scope = ? AND idem_key = ? "
                   "AND status IS NULL AND created_ms = ?",
                   {now, m_scope, m_key, claimedMs});
    transaction.commit();
    if (taken != 1)
        stillRunning(); // another repeat took it over first
    m_claimedMs = now;
    return std::nullopt;
}

void IdempotentCreate::complete(const Response& answer) {
    // Without a key nothing was claimed, so callers need not test for one.
    if (!m_claimedMs)
        return;
    const int stored = m_sql.exec("UPDATE idempotency_keys SET status = ?, body = ?, headers = ? "
                                  "WHERE scope = ? AND idem_key = ? AND created_ms = ?",
                                  {int(answer.status), QString::fromUtf8(answer.body),
                                   encodedHeaders(answer.headers), m_scope, m_key, *m_claimedMs});
    // A request that ran so long that a repeat took its claim over must not write as well: throwing
    // rolls its write back.
    if (stored != 1)
        stillRunning();
}

QString userScope(qint64 userId) {
    return QStringLiteral("user:%1").arg(userId);
}

QString emailScope(const QString& normalisedEmail) {
    return QStringLiteral("email:") + normalisedEmail;
}

void keyUsedForAnotherRequest() {
    throw HttpError{Status::UnprocessableEntity,
                    QStringLiteral("This Idempotency-Key was already used for another request")};
}
