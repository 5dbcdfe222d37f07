#pragma once

#include "import_record.h"
#include "net/http_client_source.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the server holds of an import after a batch: its number and how many rows it has created.
struct ImportProgress {
    qint64 id = 0;
    int count = 0;
};

// The import endpoints. Failures are the client's HttpError, unchanged; a reply of the wrong shape is a
// DecodeError.
class ImportsRepository : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")

public:
    // The most records one request carries.
    static constexpr int batchSize = 1000;

    explicit ImportsRepository(HttpClientSource clients, QObject* parent = nullptr);

    // The indexes in `records` (at most batchSize) of those the user already has: the same bank
    // identity, or the same local day, amount, kind and the bank label or the designation.
    QCoro::Task<QList<int>> duplicates(QList<ImportRecord> records);
    // Stores `records` (at most batchSize) all or none, starting an import from the file `source`, or
    // adding them to the import `importId`. `idempotencyKey` makes a repeat of the same batch store it
    // once.
    QCoro::Task<ImportProgress> sendBatch(QString source, std::optional<qint64> importId,
                                          QList<ImportRecord> records, QByteArray idempotencyKey);
    // Erases the rows the import created; the number erased.
    QCoro::Task<int> undo(qint64 importId);

private:
    HttpClientSource m_clients;
};
