/*
 * Restores a record and announces the change to the registry, and words the failures of trash
 * actions.
 */
#include "trash_restore.h"

#include "net/http_error.h"
#include "ui/error_text.h"
#include "ui/form_base.h"

QCoro::Task<> restoreFromTrash(QPointer<TrashRepository> repository, QPointer<QueryRegistry> queries,
                               QString kind, QString id) {
    dependency(queries);
    co_await dependency(repository).restore(kind, id);
    // The registry may have gone during the wait. The record is restored all the same, so this
    // ends as a success.
    if (!queries)
        co_return;
    if (kind == TrashItem::budgetKind)
        queries->budgetChanged();
    else
        queries->transactionSaved();
}

QString trashFailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        // response() is tested before its status is read, as an error may carry none. Other
        // statuses fall through to the general text below.
        if (error.response() && error.response()->status == 409)
            return QStringLiteral("Un autre budget porte ce nom : renommez-le, puis restaurez celui-ci.");
    } catch (...) {
    }
    return QStringLiteral("Erreur: ") + errorText(failure);
}
