#pragma once

#include <QString>
#include <exception>

// What a screen shows after "Erreur: " for a failure: what() of the exception, which for HttpError
// is its text form.
QString errorText(const std::exception_ptr& error);
