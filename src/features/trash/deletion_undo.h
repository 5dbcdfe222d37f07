#pragma once

#include "features/import/imports_repository.h"
#include "query/query_registry.h"
#include "trash_repository.h"

#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The offer to undo the deletion or the import just made: each one announced by the queries replaces
// the offer, which stands 10 seconds ("Transaction supprimée", "254 transactions importées"), and
// undo() restores that record from the trash or erases what the import created, once; then what the
// undo gave ("Transaction restaurée", "Import annulé", or why it failed) shows for 4 seconds.
class DeletionUndo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(
        TrashRepository* repository READ repository WRITE setRepository NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(ImportsRepository* imports READ imports WRITE setImports NOTIFY dependenciesChanged REQUIRED)
    // What the notice says; empty while there is nothing to show.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // The offer stands: "Annuler" (and Ctrl+Z) undo the deletion.
    Q_PROPERTY(bool offering READ offering NOTIFY changed)
    // What "Annuler" does, for screen readers.
    Q_PROPERTY(QString undoName READ undoName NOTIFY changed)

public:
    explicit DeletionUndo(QObject* parent = nullptr);

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    TrashRepository* repository() const { return m_repository; }
    void setRepository(TrashRepository* repository);
    ImportsRepository* imports() const { return m_imports; }
    void setImports(ImportsRepository* imports);
    const QString& message() const { return m_message; }
    bool offering() const { return m_offering; }
    QString undoName() const;

    // Restores the record or erases the import of the standing offer; nothing when it was taken
    // already or has lapsed.
    Q_INVOKABLE void undo();

signals:
    void dependenciesChanged();
    void changed();

private:
    QCoro::Task<> restore(QString kind, QString id);
    QCoro::Task<> undoImport(qint64 importId);
    // Shows `message` for a while, with the offer to undo when `offer`.
    void show(const QString& message, bool offer);

    QPointer<QueryRegistry> m_queries;
    QPointer<TrashRepository> m_repository;
    QPointer<ImportsRepository> m_imports;
    // "transaction", "budget", or importKind.
    QString m_kind;
    QString m_id;
    QString m_message;
    bool m_offering = false;
    QTimer m_closing;
};
