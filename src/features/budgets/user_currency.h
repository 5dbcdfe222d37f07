#pragma once

#include "features/auth/auth_model.h"

// The currency amounts are written in: the signed-in user's, or "Ar" when no profile is loaded or
// it holds none.
inline QString userCurrency(const AuthModel& auth) {
    if (!auth.user() || auth.user()->currency().isEmpty())
        return QStringLiteral("Ar");
    return auth.user()->currency();
}
