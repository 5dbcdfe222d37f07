#pragma once

#include <QByteArray>

// A bearer token: 32 random bytes, base64url without padding.
QByteArray newToken();

// What the database keeps instead of the token: its SHA-256, in hex. A stolen database
// therefore holds no usable token.
QByteArray tokenDigest(const QByteArray& token);
