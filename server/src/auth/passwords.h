#pragma once

#include <QByteArray>

// Argon2id through libsodium, at its "interactive" cost. The encoded hash carries its own salt
// and parameters, so raising the cost later only affects new hashes.
QByteArray hashPassword(const QByteArray& password);
bool verifyPassword(const QByteArray& encodedHash, const QByteArray& password);

// Spends the same work as a real verification, so an unknown e-mail answers no faster than a
// wrong password and timing does not tell which addresses have accounts.
void verifyAgainstDecoy(const QByteArray& password);
