#include "deletion_undo.h"

#include "state/dependency_slot.h"
#include "state/detached.h"
#include "trash_restore.h"

#include <utility>

namespace {
// How long the offer stands, and then what the undo gave.
constexpr int offerMs = 10000;
constexpr int outcomeMs = 4000;
} // namespace

DeletionUndo::DeletionUndo(QObject* parent)
    : QObject(parent) {
    m_closing.setSingleShot(true);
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
    if (!m_offering || m_id.isEmpty())
        return;
    m_offering = false;
    emit changed();
    detached(restore(std::exchange(m_kind, {}), std::exchange(m_id, {})), "undoing a deletion");
}

QCoro::Task<> DeletionUndo::restore(QString kind, QString id) {
    const QPointer<DeletionUndo> self(this);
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
    m_closing.start(offer ? offerMs : outcomeMs);
    emit changed();
}
