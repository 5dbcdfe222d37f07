#pragma once

#include "imports_repository.h"
#include "query/query_registry.h"
#include "records/journal_entry.h"
#include "ui/dialog_host.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// "Annuler l'import" on an import's journal entry: after a confirmation, erases exactly the rows the
// import created, and says what came of it.
class JournalImportUndo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DialogHost* dialogs READ dialogs WRITE setDialogs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(ImportsRepository* imports READ imports WRITE setImports NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    // An undo is under way; another press does nothing until it ends.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using QObject::QObject;

    DialogHost* dialogs() const { return m_dialogs; }
    void setDialogs(DialogHost* dialogs);
    ImportsRepository* imports() const { return m_imports; }
    void setImports(ImportsRepository* imports);
    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    bool busy() const { return m_busy; }

    // Asks, then undoes the import of `entry`; nothing for an entry that offers no undo.
    Q_INVOKABLE void undo(const JournalEntry& entry);

signals:
    void dependenciesChanged();
    void busyChanged();
    // "Import annulé", or why it failed.
    void finished(const QString& message);

private:
    QCoro::Task<> run(qint64 importId, int count);
    void setBusy(bool busy);

    QPointer<DialogHost> m_dialogs;
    QPointer<ImportsRepository> m_imports;
    QPointer<QueryRegistry> m_queries;
    bool m_busy = false;
};
