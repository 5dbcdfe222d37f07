#pragma once

#include "state/query_registry.h"
#include "trash_repository.h"

#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The offer to undo the deletion just made: each deletion announced by the queries replaces the offer,
// which stands 10 seconds ("Transaction supprimée"), and undo() restores that record from the trash,
// once; then what the undo gave ("Transaction restaurée", or why it failed) shows for 4 seconds.
class DeletionUndo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(
        TrashRepository* repository READ repository WRITE setRepository NOTIFY dependenciesChanged REQUIRED)
    // What the notice says; empty while there is nothing to show.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // The offer stands: "Annuler" (and Ctrl+Z) undo the deletion.
    Q_PROPERTY(bool offering READ offering NOTIFY changed)

public:
    explicit DeletionUndo(QObject* parent = nullptr);

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    TrashRepository* repository() const { return m_repository; }
    void setRepository(TrashRepository* repository);
    const QString& message() const { return m_message; }
    bool offering() const { return m_offering; }

    // Restores the record of the standing offer; nothing when it was taken already or has lapsed.
    Q_INVOKABLE void undo();

signals:
    void dependenciesChanged();
    void changed();

private:
    QCoro::Task<> restore(QString kind, QString id);
    // Shows `message` for a while, with the offer to undo when `offer`.
    void show(const QString& message, bool offer);

    QPointer<QueryRegistry> m_queries;
    QPointer<TrashRepository> m_repository;
    QString m_kind;
    QString m_id;
    QString m_message;
    bool m_offering = false;
    QTimer m_closing;
};
