#pragma once

#include <QString>
#include <exception>
#include <optional>

// The French text of a request the server refused and explained: its JSON `detail`, the member it
// names given the label the form shows ("'amount' must be smaller than 1e15 in magnitude" reads
// "Montant trop grand (au plus 999 999 999 999 999)"). A detail of another shape is shown as the
// server wrote it. Nothing for any other failure.
std::optional<QString> refusalText(const std::exception_ptr& failure);

// The French text of one server `detail`.
QString refusalDetailText(const QString& detail);

// What a screen says of a failure: the refusal's French text when the server explained one, else
// "Erreur: " and the failure.
QString failureShownText(const std::exception_ptr& failure);
