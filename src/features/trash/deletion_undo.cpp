/*
 * Runs a single notice that is either an offer to undo or the outcome of an undo. Signals from the
 * registry record a kind and an id and call show(); undo() uses up the offer and starts a detached
 * task chosen by the kind, and that task reports back through show(). One single-shot timer closes
 * whichever notice is up by emptying the state.
 */
#include "deletion_undo.h"

#include "async/detached.h"
#include "features/import/import_undo.h"
#include "trash_restore.h"
#include "ui/dependency_slot.h"
#include "ui/refusal_text.h"

#include <utility>

namespace {
// How long the offer stands, and then what the undo gave.
constexpr int offerMs = 10000;
constexpr int outcomeMs = 4000;
// Shares m_kind with the trash kinds "transaction" and "budget", so it must differ from both.
const QString importKind = QStringLiteral("import");
} // namespace

DeletionUndo::DeletionUndo(QObject* parent)
    : QObject(parent) {
    m_closing.setSingleShot(true);
    // The id goes with the message, so an undo() after the offer has lapsed finds nothing to act
    // on.
    connect(&m_closing, &QTimer::timeout, this, [this] {
        m_kind.clear();
        m_id.clear();
        m_message.clear();
        m_offering = false;
        emit changed();
    });
}

void DeletionUndo::setQueries(QueryRegistry* queries) {
    if (replaceDependency(this, m_queries, queries, [this](QueryRegistry* next) {
            connect(next, &QueryRegistry::trashed, this, [this](const QString& kind, const QString& id) {
                m_kind = kind;
                m_id = id;
                show(kind == TrashItem::budgetKind ? QStringLiteral("Budget supprimé")
                                                   : QStringLiteral("Transaction supprimée"),
                     true);
            });
            connect(next, &QueryRegistry::imported, this, [this](qint64 importId, int count) {
                m_kind = importKind;
                // Kept as text to share m_id with trash records; undo() turns it back into a
                // number.
                m_id = QString::number(importId);
                show(importedText(count), true);
            });
        }))
        emit dependenciesChanged();
}

void DeletionUndo::setImports(ImportsRepository* imports) {
    if (imports == m_imports)
        return;
    m_imports = imports;
    emit dependenciesChanged();
}

// An empty kind gives the deletion wording, so the name holds after undo() has emptied m_kind for
// a restore.
QString DeletionUndo::undoName() const {
    return m_kind == importKind ? QStringLiteral("Annuler l'import")
                                : QStringLiteral("Annuler la suppression");
}

void DeletionUndo::setRepository(TrashRepository* repository) {
    if (repository == m_repository)
        return;
    m_repository = repository;
    emit dependenciesChanged();
}

void DeletionUndo::undo() {
    if (!m_offering || m_id.isEmpty())
        return;
    // Dropped before the task starts, so a second click or shortcut stops at the test above while
    // the first undo is still waiting.
    m_offering = false;
    emit changed();
    if (m_kind == importKind)
        detached(undoImport(std::exchange(m_id, {}).toLongLong()), "undoing an import");
    else
        detached(restore(std::exchange(m_kind, {}), std::exchange(m_id, {})), "undoing a deletion");
}

QCoro::Task<> DeletionUndo::undoImport(qint64 importId) {
    const QPointer<DeletionUndo> self(this);
    try {
        // The leading :: picks the free function; without it the name would find this member,
        // which hides it.
        co_await ::undoImport(m_imports, m_queries, importId);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self)
            self->show(failureShownText(failure), false);
        co_return;
    }
    if (self)
        self->show(QStringLiteral("Import annulé"), false);
}

QCoro::Task<> DeletionUndo::restore(QString kind, QString id) {
    const QPointer<DeletionUndo> self(this);
    // Decided before the wait because kind is moved away in the call below, and the success
    // message still needs it.
    const bool budget = kind == TrashItem::budgetKind;
    try {
        co_await restoreFromTrash(m_repository, m_queries, std::move(kind), std::move(id));
    } catch (...) {
        if (self)
            self->show(trashFailureText(std::current_exception()), false);
        co_return;
    }
    if (self)
        self->show(budget ? QStringLiteral("Budget restauré") : QStringLiteral("Transaction restaurée"),
                   false);
}

void DeletionUndo::show(const QString& message, bool offer) {
    m_message = message;
    m_offering = offer;
    // Starting a running timer restarts it, so each notice gets its full time: a deletion made 9
    // seconds into an offer stands until second 19.
    m_closing.start(offer ? offerMs : outcomeMs);
    emit changed();
}
