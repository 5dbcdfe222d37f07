#include "client_address.h"

QHostAddress clientAddress(const QHostAddress& peer, const HeaderList& headers,
                           const QList<QHostAddress>& trustedProxies) {
    if (!trustedProxies.contains(peer))
        return peer;
    // A client may send its own X-Forwarded-For; the proxy appends to it, so only the last
    // entry of the last such header is the proxy's word.
    QByteArray forwarded;
    for (const auto& [name, value] : headers) {
        if (name.compare("X-Forwarded-For", Qt::CaseInsensitive) == 0)
            forwarded = value;
    }
    const QHostAddress named(QString::fromLatin1(forwarded.split(',').constLast().trimmed()));
    return named.isNull() ? peer : named;
}
