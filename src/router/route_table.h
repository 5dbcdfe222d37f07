#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

enum class RouteKind {
    // Covers the whole window.
    Page,
    // One of the four sections, shown inside the main frame.
    Section,
    // A modal dialog over the current screen.
    Dialog,
};

struct Route {
    QString path;
    QUrl screen;
    RouteKind kind;
};

namespace RouteTable {
// The route whose path equals the location's path exactly; the not-found page when none does.
Route match(const QString& location);

// The properties the screen of `location` is created with: the add-transaction dialog's initial
// type comes from the query ("income", exactly, or else "expense"); other screens take none.
QVariantMap arguments(const QString& location);
} // namespace RouteTable
