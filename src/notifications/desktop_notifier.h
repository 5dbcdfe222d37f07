#pragma once

#include <QObject>
#include <QString>

// Shows desktop notifications through the freedesktop notification service on the session bus. The
// call is not awaited: a desktop without the service (or without a session bus) simply shows none.
class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void notify(const QString& summary, const QString& body);
};
