/*
 * Rethrows the stored exception to learn its type, so the pointer must not be null; anything
 * outside std::exception gets a fixed text.
 */
#include "error_text.h"

#include <stdexcept>

QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
