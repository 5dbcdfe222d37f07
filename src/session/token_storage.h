#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

// The bearer token under "auth_token" in the user's Secret Service (service "Mivora"). Where no
// secret service can be reached, the token lives in memory for this run only; it is never written
// in the clear. All instances share the same entry.
class TokenStorage {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static inline const QString service = QStringLiteral("Mivora");
    static inline const QString key = QStringLiteral("auth_token");

    // The operations touch no member after their wait, and take their arguments by value, so a
    // caller's temporary or a storage that goes away meanwhile is never read after the wait.
    QCoro::Task<std::optional<QString>> readToken() const;
    QCoro::Task<> saveToken(QString token) const;
    // Removing an absent entry is not an error.
    QCoro::Task<> deleteToken() const;

    // True once this run fell back to memory because no secret service answered.
    static bool usesMemoryFallback();
};
