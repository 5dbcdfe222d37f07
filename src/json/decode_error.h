#pragma once

#include <QString>
#include <stdexcept>

// A reply that does not have the shape a record needs: a missing required member, a member of the
// wrong JSON type, or a body that is not the expected object or array.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
