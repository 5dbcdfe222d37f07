#pragma once

#include "features/transactions/transactions_list.h"
#include "transaction_export_job.h"
#include "ui/dialog_host.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// "Exporter" from the choice of a format to the written file: the save dialog proposes a name in the
// Documents folder; an existing file is replaced only after "Remplacer « … » ?"; a finished export
// says where the file went.
class ExportFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DialogHost* dialogs READ dialogs WRITE setDialogs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(TransactionsList* transactionsList READ transactionsList WRITE setTransactionsList NOTIFY
                   dependenciesChanged REQUIRED)

public:
    static inline const QUrl saveDialog{
        QStringLiteral("qrc:/qt/qml/Mivora/qml/features/transactions/ExportSaveDialog.qml")};

    using QObject::QObject;

    DialogHost* dialogs() const { return m_dialogs; }
    void setDialogs(DialogHost* dialogs);
    TransactionsList* transactionsList() const { return m_list; }
    void setTransactionsList(TransactionsList* list);

    // Asks where to write the rows shown, then writes them there.
    Q_INVOKABLE void start(TransactionExportJob::Format format);

signals:
    void dependenciesChanged();
    // An export is complete: "Exporté dans Documents/….csv", and the folder that holds it, for
    // "Ouvrir le dossier".
    void exported(const QString& text, const QUrl& folder);

private:
    QCoro::Task<> run(TransactionExportJob::Format format);
    void finished(bool ok);

    QPointer<DialogHost> m_dialogs;
    QPointer<TransactionsList> m_list;
    QUrl m_file;
};
