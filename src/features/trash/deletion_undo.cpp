#include "deletion_undo.h"

#include "state/dependency_slot.h"
#include "state/detached.h"
#include "trash_restore.h"

#include <utility>

void DeletionUndo::setQueries(QueryRegistry* queries) {
    if (replaceDependency(this, m_queries, queries, [this](QueryRegistry* next) {
            connect(next, &QueryRegistry::trashed, this, [this](const QString& kind, const QString& id) {
                m_kind = kind;
                m_id = id;
                emit offered(kind == TrashItem::budgetKind ? QStringLiteral("Budget supprimé")
                                                           : QStringLiteral("Transaction supprimée"));
            });
        }))
        emit dependenciesChanged();
}

void DeletionUndo::setRepository(TrashRepository* repository) {
    if (repository == m_repository)
        return;
    m_repository = repository;
    emit dependenciesChanged();
}

void DeletionUndo::undo() {
    if (m_id.isEmpty())
        return;
    detached(restore(std::exchange(m_kind, {}), std::exchange(m_id, {})), "undoing a deletion");
}

QCoro::Task<> DeletionUndo::restore(QString kind, QString id) {
    const QPointer<DeletionUndo> self(this);
    const bool budget = kind == TrashItem::budgetKind;
    try {
        co_await restoreFromTrash(m_repository, m_queries, std::move(kind), std::move(id));
    } catch (...) {
        if (self)
            emit failed(trashFailureText(std::current_exception()));
        co_return;
    }
    if (self)
        emit undone(budget ? QStringLiteral("Budget restauré") : QStringLiteral("Transaction restaurée"));
}
