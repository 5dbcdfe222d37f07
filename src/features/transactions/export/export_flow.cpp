/*
 * Leads the user from a chosen format to a written file. start() checks that the flow can run,
 * run() awaits the save dialog and, for an existing file, a confirmation, then hands the file to
 * the transactions list. The end comes back separately, through the exporter's finished signal,
 * and m_file links the two halves.
 */
#include "export_flow.h"

#include "save_location.h"

#include <QFileInfo>
#include <QVariantMap>

namespace {
QUrl folderOf(const QUrl& file) {
    return QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
}

QString extensionOf(TransactionExportJob::Format format) {
    return format == TransactionExportJob::Format::Csv ? QStringLiteral("csv") : QStringLiteral("pdf");
}

// The save dialog opens on the proposed file.
QVariantMap saveDialogArguments(const QUrl& proposed, const QString& extension) {
    return {{QStringLiteral("folder"), folderOf(proposed)},
            {QStringLiteral("fileName"), proposed.fileName()},
            {QStringLiteral("extension"), extension}};
}

QString replaceTitle(const QUrl& file) {
    return QStringLiteral("Remplacer « %1 » ?").arg(file.fileName());
}

QString replaceText(const QUrl& file) {
    return QStringLiteral("Un fichier de ce nom existe déjà dans « %1 ». Le remplacer efface son contenu.")
        .arg(SaveLocation::shownPath(folderOf(file)));
}
} // namespace

void ExportFlow::setDialogs(DialogHost* dialogs) {
    if (dialogs == m_dialogs)
        return;
    m_dialogs = dialogs;
    emit dependenciesChanged();
}

void ExportFlow::setTransactionsList(TransactionsList* list) {
    if (list == m_list)
        return;
    // The former list's exporter is disconnected first, so that its exports no longer reach
    // finished() here.
    if (m_list)
        m_list->exporter()->disconnect(this);
    m_list = list;
    if (m_list)
        connect(m_list->exporter(), &TransactionExportJob::finished, this, &ExportFlow::finished);
    emit dependenciesChanged();
}

void ExportFlow::start(TransactionExportJob::Format format) {
    if (m_dialogs && m_list && !m_list->exporter()->running())
        run(format);
}

QCoro::Task<> ExportFlow::run(TransactionExportJob::Format format) {
    // The flow, the dialogs or the list may be destroyed while a dialog is open, so they are
    // checked after each wait before they are used again.
    const QPointer<ExportFlow> self(this);
    const QString extension = extensionOf(format);
    const QVariant chosen = co_await m_dialogs->open(
        saveDialog, saveDialogArguments(m_list->proposedExportFile(extension), extension));
    // No result, or nothing that names a local file: the user closed the dialog.
    const QUrl file = chosen.toUrl();
    if (!self || !self->m_dialogs || !self->m_list || !file.isLocalFile())
        co_return;
    if (QFileInfo::exists(file.toLocalFile())) {
        const bool replace =
            co_await m_dialogs->confirm(replaceTitle(file), replaceText(file), QStringLiteral("Remplacer"),
                                        DialogHost::Tone::Destructive);
        if (!self || !self->m_list || !replace)
            co_return;
    }
    // The file is remembered only when the export was accepted. The job reports the end of its
    // thread through a queued call, so m_file is set before finished() needs it.
    if (m_list->exportTo(file, format))
        m_file = file;
}

void ExportFlow::finished(bool ok) {
    // Emptying m_file as it is read ties it to one ending. An export that this flow did not start
    // leaves it empty and is not announced.
    const QUrl file = std::exchange(m_file, QUrl());
    if (ok && !file.isEmpty())
        emit exported(QStringLiteral("Exporté dans %1").arg(SaveLocation::shownPath(file)), folderOf(file));
}
