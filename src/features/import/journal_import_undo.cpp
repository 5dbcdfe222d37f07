/*
 * Leads the undo of an import from its journal entry through confirmation, request and closing
 * message. undo() refuses to start while another runs, then launches run() as a detached
 * coroutine. m_busy stays set across both waits, and finished() is emitted after success or a
 * failed request, but not when the user declines.
 */
#include "journal_import_undo.h"

#include "async/detached.h"
#include "import_undo.h"
#include "ui/refusal_text.h"

#include <QLocale>

void JournalImportUndo::setDialogs(DialogHost* dialogs) {
    if (dialogs == m_dialogs)
        return;
    m_dialogs = dialogs;
    emit dependenciesChanged();
}

void JournalImportUndo::setImports(ImportsRepository* imports) {
    if (imports == m_imports)
        return;
    m_imports = imports;
    emit dependenciesChanged();
}

void JournalImportUndo::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    emit dependenciesChanged();
}

void JournalImportUndo::undo(const JournalEntry& entry) {
    if (m_busy || !entry.importUndoable() || !m_dialogs)
        return;
    // Set before the coroutine starts, so a second press during the dialog is refused.
    setBusy(true);
    detached(run(entry.importId, entry.importCount), "undoing an import from the journal");
}

QCoro::Task<> JournalImportUndo::run(qint64 importId, int count) {
    // This object may be destroyed during either wait, so self is tested after each one before any
    // member is touched.
    const QPointer<JournalImportUndo> self(this);
    const QString rows = count == 1
                             ? QStringLiteral("La transaction créée par cet import sera supprimée")
                             : QStringLiteral("Les %1 transactions créées par cet import seront supprimées")
                                   .arg(QLocale(QLocale::French).toString(count));
    const bool confirmed = co_await m_dialogs->confirm(
        QStringLiteral("Annuler l'import ?"),
        rows + QStringLiteral(", même modifiées depuis. Celles déjà supprimées restent dans la corbeille."),
        QStringLiteral("Annuler l'import"), DialogHost::Tone::Destructive);
    if (!self)
        co_return;
    if (!confirmed) {
        setBusy(false);
        co_return;
    }
    QString message = QStringLiteral("Import annulé");
    try {
        co_await undoImport(m_imports, m_queries, importId);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The failure replaces the success text, so both outcomes leave through the same lines
        // below.
        message = failureShownText(failure);
    }
    if (!self)
        co_return;
    // Cleared before finished(), so a receiver may start another undo at once.
    setBusy(false);
    emit finished(message);
}

void JournalImportUndo::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
