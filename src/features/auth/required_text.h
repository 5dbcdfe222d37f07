#pragma once

#include <QString>

// The one rule of the sign-in and sign-up text fields: an empty text is refused with "Required"; any
// other text passes, white space alone included. Returns the message to show, or empty text.
QString requiredTextMessage(const QString& text);
