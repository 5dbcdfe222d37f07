/*
 * Runs one single-shot timer over the life of a network reply. The reply's signals call enter(),
 * which moves the phase forward and restarts the timer with that phase's limit; when the timer
 * fires, expire() records which phase ran out and aborts the reply.
 */
#include "reply_deadlines.h"

#include <QNetworkReply>
#include <algorithm>

HttpTimeouts HttpTimeouts::cappedAt(std::chrono::seconds cap) const {
    const auto capped = [cap](std::chrono::seconds limit) {
        // With a cap of 10 s, a limit of 30 s becomes 10 s, 5 s stays 5 s, and 0 (no time-out)
        // becomes 10 s.
        return limit.count() > 0 ? std::min(limit, cap) : cap;
    };
    return {capped(connect), capped(send), capped(receive)};
}

ReplyDeadlines::ReplyDeadlines(QNetworkReply* reply, HttpTimeouts timeouts, bool hasBody)
    : m_reply(reply)
    , m_timeouts(timeouts)
    , m_hasBody(hasBody) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyDeadlines::expire);
    connect(reply, &QNetworkReply::requestSent, this,
            [this] { enter(m_hasBody ? Phase::Sending : Phase::Receiving); });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // An unknown or zero total would make the comparison below true at once and end the
        // sending phase too early.
        if (total <= 0)
            return;
        if (sent >= total)
            enter(Phase::Receiving);
        else if (sent > 0)
            enter(Phase::Sending);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    rearm();
}

std::chrono::seconds ReplyDeadlines::limitOf(HttpError::Kind kind) const {
    switch (kind) {
    case HttpError::Kind::ConnectionTimeout:
        return m_timeouts.connect;
    case HttpError::Kind::SendTimeout:
        return m_timeouts.send;
    default:
        return m_timeouts.receive;
    }
}

void ReplyDeadlines::enter(Phase phase) {
    // A late signal of an earlier phase is dropped without touching the timer. The current phase
    // passes, which is how repeated progress restarts its limit.
    if (phase < m_phase)
        return;
    m_phase = phase;
    rearm();
}

void ReplyDeadlines::rearm() {
    const std::chrono::seconds limit = m_phase == Phase::Connecting ? m_timeouts.connect
                                       : m_phase == Phase::Sending  ? m_timeouts.send
                                                                    : m_timeouts.receive;
    if (limit.count() > 0)
        m_timer.start(limit);
    else
        m_timer.stop();
}

void ReplyDeadlines::expire() {
    m_expired = m_phase == Phase::Connecting ? HttpError::Kind::ConnectionTimeout
                : m_phase == Phase::Sending  ? HttpError::Kind::SendTimeout
                                             : HttpError::Kind::ReceiveTimeout;
    // abort() makes the reply emit finished(), so m_expired must be set before it for handlers of
    // that signal to see the time-out.
    m_reply->abort();
}
