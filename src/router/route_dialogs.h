#pragma once

#include <QObject>
#include <QString>

class AppRouter;
class DialogHost;

// Shows the router's dialog locations through the dialog host: a dialog location opens its dialog
// over the current screen, the end of that dialog pops the location, and a location popped by other
// means (the Back key) closes the dialog.
class RouteDialogs : public QObject {
    Q_OBJECT

public:
    RouteDialogs(AppRouter& router, DialogHost& dialogs, QObject* parent = nullptr);

private:
    void follow();
    void ended(int request);

    AppRouter& m_router;
    DialogHost& m_dialogs;
    // The dialog shown for `m_location`; 0 when none is.
    int m_request = 0;
    QString m_location;
};
