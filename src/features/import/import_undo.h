#pragma once

#include "imports_repository.h"
#include "query/query_registry.h"

#include <QPointer>
#include <QString>

// Erases what the import `importId` created, then has every list and figure that counted its rows
// read again, as after a deletion. Holds its objects weakly: the screen may go while it waits.
QCoro::Task<> undoImport(QPointer<ImportsRepository> imports, QPointer<QueryRegistry> queries,
                         qint64 importId);

// "1 transaction importée", "10 000 transactions importées".
QString importedText(int count);
