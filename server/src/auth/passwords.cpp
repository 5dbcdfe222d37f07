/*
 * Hashes and verifies passwords with libsodium, whose encoded string holds all that verification
 * needs.
 */
#include "passwords.h"

#include <sodium.h>
#include <stdexcept>

QByteArray hashPassword(const QByteArray& password) {
    char encoded[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(encoded, password.constData(), quint64(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The encoded text ends in a zero byte, where this constructor stops, so the buffer's unused
    // tail is not copied.
    return QByteArray(encoded);
}

bool verifyPassword(const QByteArray& encodedHash, const QByteArray& password) {
    return crypto_pwhash_str_verify(encodedHash.constData(), password.constData(),
                                    quint64(password.size())) == 0;
}

void verifyAgainstDecoy(const QByteArray& password) {
    // Hashed once, on the first call, and reused: later calls cost one verification, as for a real
    // account.
    static const QByteArray decoy = hashPassword(QByteArray("decoy password, never accepted"));
    verifyPassword(decoy, password);
}
