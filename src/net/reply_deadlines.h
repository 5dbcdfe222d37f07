#pragma once

#include "http_error.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

class QNetworkReply;

struct HttpTimeouts {
    // A zero or negative value means no time-out for that phase.
    std::chrono::seconds connect{30};
    std::chrono::seconds send{30};
    std::chrono::seconds receive{30};

    // Each phase waits at most `cap`; a phase without time-out gets `cap`.
    HttpTimeouts cappedAt(std::chrono::seconds cap) const;
};

// Drives the three time-outs of one reply from its progress signals. Connecting lasts until the
// request starts going out; sending lasts while the body is being written and is re-armed by every
// upload step; receiving lasts until the reply finishes and is re-armed by the headers and every
// download step, so a slow but steady response never times out. When a phase runs out, the reply is
// aborted and expired() names the time-out.
class ReplyDeadlines : public QObject {
    Q_OBJECT

public:
    ReplyDeadlines(QNetworkReply* reply, HttpTimeouts timeouts, bool hasBody);

    std::optional<HttpError::Kind> expired() const { return m_expired; }
    std::chrono::seconds limitOf(HttpError::Kind kind) const;

private:
    enum class Phase { Connecting, Sending, Receiving };

    // Phases only move forward: Qt may report the end of the upload before the start of the request.
    void enter(Phase phase);
    void rearm();
    void expire();

    QNetworkReply* m_reply;
    HttpTimeouts m_timeouts;
    bool m_hasBody;
    Phase m_phase = Phase::Connecting;
    QTimer m_timer;
    std::optional<HttpError::Kind> m_expired;
};
