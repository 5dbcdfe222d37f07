/*
 * Makes bearer tokens and the digests stored for them.
 */
#include "tokens.h"

#include <QCryptographicHash>
#include <sodium.h>

QByteArray newToken() {
    QByteArray raw(32, Qt::Uninitialized);
    randombytes_buf(raw.data(), size_t(raw.size()));
    // 32 bytes become 43 characters, and tokenDigest() hashes that text, not the raw bytes.
    return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray tokenDigest(const QByteArray& token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}
