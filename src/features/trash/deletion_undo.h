#pragma once

#include "state/query_registry.h"
#include "trash_repository.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The offer to undo the deletion just made: each deletion announced by the queries replaces the offer,
// and undo() restores that record from the trash, once.
class DeletionUndo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(
        TrashRepository* repository READ repository WRITE setRepository NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(int offerMs READ offerMs CONSTANT)

public:
    using QObject::QObject;

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    TrashRepository* repository() const { return m_repository; }
    void setRepository(TrashRepository* repository);
    // How long the offer stands.
    static int offerMs() { return 10000; }

    // Restores the record of the last offer; nothing when that offer was taken already.
    Q_INVOKABLE void undo();

signals:
    void dependenciesChanged();
    // "Transaction supprimée" or "Budget supprimé".
    void offered(const QString& message);
    // "Transaction restaurée" or "Budget restauré", once the lists read it again.
    void undone(const QString& message);
    void failed(const QString& message);

private:
    QCoro::Task<> restore(QString kind, QString id);

    QPointer<QueryRegistry> m_queries;
    QPointer<TrashRepository> m_repository;
    QString m_kind;
    QString m_id;
};
