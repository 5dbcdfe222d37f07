/*
 * Gives "Required" for an empty text and an empty message, meaning accepted, for any other.
 */
#include "required_text.h"

QString requiredTextMessage(const QString& text) {
    return text.isEmpty() ? QStringLiteral("Required") : QString();
}
