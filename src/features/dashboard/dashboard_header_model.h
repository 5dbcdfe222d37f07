#pragma once

#include "features/auth/user_profile.h"
#include "prefs/prefs_holder.h"
#include "query/query_registry.h"
#include "query/query_watch.h"
#include "router/app_router.h"
#include "json/iso_date_time.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The dashboard's header: the greeting, the user's name and initials, and the bell's badge of the
// journal entries written since the user last opened the journal (counted by the server).
class DashboardHeaderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PrefsHolder* prefs READ prefs WRITE setPrefs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY dependenciesChanged REQUIRED)

    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    // Empty when no badge is shown.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)

public:
    using Clock = std::function<IsoDateTime()>;

    explicit DashboardHeaderModel(QObject* parent = nullptr);

    PrefsHolder* prefs() const { return m_prefs; }
    void setPrefs(PrefsHolder* prefs);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    // The local clock the greeting is read on.
    void setClock(Clock clock);

    QString greeting() const;
    QString displayName() const;
    QString initials() const;
    QString badgeText() const;

    // Pushes "/history"; the journal screen stores the time of the visit.
    Q_INVOKABLE void openHistory();

signals:
    void dependenciesChanged();
    void changed();

private:
    CountQuery* newEntries() const;

    QPointer<PrefsHolder> m_prefs;
    QPointer<UserProfile> m_profile;
    QPointer<QueryRegistry> m_queries;
    QPointer<AppRouter> m_router;
    Clock m_clock;
    QueryWatch m_newEntriesWatch;
};
