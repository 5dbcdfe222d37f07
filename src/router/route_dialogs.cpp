/*
 * Keeps one open dialog in step with the router, in both directions: a location change closes or
 * opens a dialog, and a dialog's end pops its location. The stored request number tells a dialog
 * that ended by itself from one closed here.
 */
#include "route_dialogs.h"

#include "app_router.h"
#include "ui/dialog_host.h"

#include <utility>

RouteDialogs::RouteDialogs(AppRouter& router, DialogHost& dialogs, QObject* parent)
    : QObject(parent)
    , m_router(router)
    , m_dialogs(dialogs) {
    connect(&m_router, &AppRouter::locationChanged, this, &RouteDialogs::follow);
    connect(&m_dialogs, &DialogHost::finished, this, &RouteDialogs::ended);
}

void RouteDialogs::follow() {
    const QString location = m_router.location();
    if (m_request != 0 && location != m_location) {
        m_location.clear();
        // The request is zeroed before close() runs, so a finished signal raised by the close no
        // longer matches in ended() and pops nothing.
        m_dialogs.close(std::exchange(m_request, 0));
    }
    const QUrl screen = m_router.dialogScreen();
    if (m_request == 0 && !screen.isEmpty()) {
        m_location = location;
        m_request = m_dialogs.show(screen, m_router.dialogArguments());
    }
}

void RouteDialogs::ended(int request) {
    if (request != m_request)
        return;
    m_request = 0;
    // Pops only while the router is still at the dialog's own location; otherwise another entry
    // would be lost.
    if (m_router.location() == std::exchange(m_location, QString()))
        m_router.pop();
}
