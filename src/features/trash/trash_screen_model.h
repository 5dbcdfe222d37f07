#pragma once

#include "features/auth/user_profile.h"
#include "query/query_registry.h"
#include "trash_list_model.h"
#include "trash_repository.h"
#include "ui/dialog_host.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

// "/trash": the deleted transactions and budgets, read whole when the screen opens, each restored or
// erased for good (after a confirmation). One action at a time; its failure in `error`.
class TrashScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        TrashRepository* repository READ repository WRITE setRepository NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(DialogHost* dialogs READ dialogs WRITE setDialogs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(TrashListModel* items READ items CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    explicit TrashScreenModel(QObject* parent = nullptr);

    TrashRepository* repository() const { return m_repository; }
    void setRepository(TrashRepository* repository);
    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    DialogHost* dialogs() const { return m_dialogs; }
    void setDialogs(DialogHost* dialogs);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);

    TrashListModel* items() { return &m_items; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    bool empty() const { return !m_loading && m_error.isEmpty() && m_items.rowCount() == 0; }
    QString error() const { return m_error; }

    // "1 200 Ar · supprimée le 02/03/2026 10:00": the amount in the user's currency and when.
    Q_INVOKABLE QString detailsText(const TrashItem& item) const;

    // Reads every page of the trash again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void restore(int row);
    // Asks first; erased only on "Supprimer définitivement".
    Q_INVOKABLE void erase(int row);

signals:
    void dependenciesChanged();
    void stateChanged();
    // "Transaction « Pharmacie » restaurée", "Budget « Loyer » supprimé définitivement".
    void done(const QString& message);

private:
    QCoro::Task<> readAll();
    QCoro::Task<> restoreItem(TrashItem item);
    QCoro::Task<> eraseItem(TrashItem item);
    // The row's record when no action is under way.
    std::optional<TrashItem> idleItem(int row) const;
    void setBusy(bool busy, const QString& error = {});

    QPointer<TrashRepository> m_repository;
    QPointer<QueryRegistry> m_queries;
    QPointer<DialogHost> m_dialogs;
    QPointer<UserProfile> m_profile;
    TrashListModel m_items;
    bool m_loading = false;
    bool m_busy = false;
    QString m_error;
};
