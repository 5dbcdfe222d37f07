/*
 * Sends the undo of an import and then signals the queries, and words the number of imported rows
 * in French.
 */
#include "import_undo.h"

#include "ui/form_base.h"

#include <QLocale>

QCoro::Task<> undoImport(QPointer<ImportsRepository> imports, QPointer<QueryRegistry> queries,
                         qint64 importId) {
    co_await dependency(imports).undo(importId);
    // The registry may have been destroyed during the wait.
    if (queries)
        queries->transactionDeleted();
}

QString importedText(int count) {
    const QString number = QLocale(QLocale::French).toString(count);
    return count == 1 ? QStringLiteral("1 transaction importée")
                      : QStringLiteral("%1 transactions importées").arg(number);
}
