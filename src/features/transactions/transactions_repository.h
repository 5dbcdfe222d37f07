#pragma once

#include "net/http_client_source.h"
#include "net/http_request.h"
#include "records/transaction.h"
#include "transaction_row.h"
#include "json/iso_date_time.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One window of the ledger in the order asked, each row with the server's running balance over all
// the user's records; `next` continues after its last row, empty when there is nothing more.
enum class WindowOrder { OldestFirst, NewestFirst };

struct TransactionWindow {
    QList<TransactionRow> rows;
    QString next;
};

// The figures of the records a filter keeps.
struct TransactionSummary {
    int count = 0;
    double income = 0.0;
    double expenses = 0.0;
    // Income minus expenses.
    double net = 0.0;
    // Each distinct label in the order it first appears, oldest first.
    QStringList categories;
};

// The transaction endpoints. Failures are the client's HttpError, unchanged; a reply of the wrong
// shape is a DecodeError. A QObject so that the screens' forms can take it as a required property.
class TransactionsRepository : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")

public:
    explicit TransactionsRepository(HttpClientSource clients, QObject* parent = nullptr);

    // The unforeseen expenses dated from `from` to `to` (inclusive), newest first, read window after
    // window of the filtered list. Any failing window fails the whole read.
    QCoro::Task<QList<Transaction>> unforeseenExpenses(QDateTime from, QDateTime to);

    // GET "/transactions/" with `filter`, in `order` by date, "limit" rows after the cursor `after`
    // (empty: from the first). Every ledger query carries the system's time zone as "tz", since the
    // server reads wall-clock bounds and months in it.
    QCoro::Task<TransactionWindow> window(QueryParams filter, QString after, int limit,
                                          WindowOrder order = WindowOrder::OldestFirst);
    // GET "/transactions/summary" with `filter`.
    QCoro::Task<TransactionSummary> summary(QueryParams filter);

    // Succeed on any success status. The record is decoded only when the reply is an object, and a
    // reply that does not decode still counts as success: the change was made. A create carries its
    // form's Idempotency-Key; an update or deletion the version the record was read at (0: none), and
    // fails with the backend's 412 when the record has changed since.
    QCoro::Task<std::optional<Transaction>> create(QString category, QString note, IsoDateTime date,
                                                   double amount, TransactionType type, bool isImprevu,
                                                   QByteArray idempotencyKey);
    QCoro::Task<std::optional<Transaction>> update(QString id, QString category, QString note,
                                                   IsoDateTime date, double amount, TransactionType type,
                                                   bool isImprevu, qint64 version);
    // DELETE "/transactions/<id>"; the reply body is ignored.
    QCoro::Task<> remove(QString id, qint64 version);

private:
    HttpClientSource m_clients;
};
