#pragma once

#include "features/transactions/transaction_window_model.h"
#include "features/transactions/transactions_repository.h"
#include "transaction_export_job.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

// Reads the windows of a filter for the export job as its writer takes them: never more than two
// windows ahead, so a large export holds a few windows, never the whole list. A failed read fails the
// export; a cancelled export stops the reading.
class ExportFeed : public QObject {
    Q_OBJECT

public:
    // Reads windows of `windowSize` rows.
    explicit ExportFeed(TransactionExportJob& job, int windowSize = TransactionWindowModel::largestWindow,
                        QObject* parent = nullptr);

    // Feeds the job, which has just started, with every row of `filter`.
    void start(TransactionsRepository* repository, QueryParams filter);

private:
    void readOnIfRoom();
    QCoro::Task<> readWindow(quint64 exportNumber);

    TransactionExportJob& m_job;
    const int m_windowSize;
    QPointer<TransactionsRepository> m_repository;
    QueryParams m_filter;
    QString m_after;
    // Tells a read that returns after its export ended, and another began, from the current one's.
    quint64 m_export = 0;
    bool m_reading = false;
    bool m_over = true;
};
