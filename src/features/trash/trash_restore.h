#pragma once

#include "query/query_registry.h"
#include "trash_repository.h"

#include <QPointer>
#include <exception>

// Restores a record from the trash, then has every list and figure that counts it read again: a
// transaction as after a save, a budget as after a budget change. Holds its objects weakly: the screen
// may go while it waits.
QCoro::Task<> restoreFromTrash(QPointer<TrashRepository> repository, QPointer<QueryRegistry> queries,
                               QString kind, QString id);

// What a screen says when a restore or an erasure failed: the name taken by another budget in plain
// words, any other failure as "Erreur: …".
QString trashFailureText(const std::exception_ptr& failure);
