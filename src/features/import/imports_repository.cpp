/*
 * Turns import records into JSON bodies, sends them to the server and reads back the few numbers
 * each reply holds. A record has two forms: checkJson() carries what the duplicate check compares,
 * and recordJson() what is to be stored. Both write the day, amount and kind the same way. Each
 * request takes a client from m_clients when it is made, and the coroutines take their arguments
 * by value, so these stay valid while a reply is awaited.
 */
#include "imports_repository.h"

#include "net/http_client.h"
#include "net/record_requests.h"
#include "net/time_zone.h"
#include "json/iso_date_time.h"
#include "json/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
// A statement's day as a local wall-clock time at noon, the hour furthest from either neighbour.
QString dayText(const QDate& day) {
    return IsoDateTime(QDateTime(day, QTime(12, 0))).toString();
}

QJsonObject recordJson(const ImportRecord& record) {
    QJsonObject object{
        {QStringLiteral("designation"), record.designation},
        {QStringLiteral("observation"), record.observation},
        {QStringLiteral("date"), dayText(record.date)},
        {QStringLiteral("amount"), record.amount},
        {QStringLiteral("transaction_type"), TransactionTypes::toWire(record.type)},
        {QStringLiteral("isImprevu"), false},
    };
    // A row without a bank identity leaves the member out instead of sending an empty one.
    if (!record.importId.isEmpty())
        object.insert(QStringLiteral("import_id"), record.importId);
    return object;
}

// Sends the bank's label and, when it differs, the designation, so a row can be recognised under
// either. A label "SHELL" filed under "Carburant" sends both; without a budget the two are equal
// and one is sent.
QJsonObject checkJson(const ImportRecord& record) {
    QJsonArray designations{record.bankLabel};
    if (record.designation != record.bankLabel)
        designations.append(record.designation);
    QJsonObject object{
        {QStringLiteral("date"), dayText(record.date)},
        {QStringLiteral("amount"), record.amount},
        {QStringLiteral("transaction_type"), TransactionTypes::toWire(record.type)},
        {QStringLiteral("designations"), designations},
    };
    if (!record.importId.isEmpty())
        object.insert(QStringLiteral("import_id"), record.importId);
    return object;
}
// The bodies are built outside the coroutines: GCC 12 miscompiles braced lists of QStrings inside one.
QJsonObject checkBody(const QList<ImportRecord>& records) {
    QJsonArray rows;
    for (const ImportRecord& record : records)
        rows.append(checkJson(record));
    return {{QStringLiteral("transactions"), rows}};
}

// Without an importId the "import" member is absent, which starts a new import; later batches pass
// the id that the first reply returned, so their rows join it.
QJsonObject batchBody(const QString& source, std::optional<qint64> importId,
                      const QList<ImportRecord>& records) {
    QJsonArray rows;
    for (const ImportRecord& record : records)
        rows.append(recordJson(record));
    QJsonObject body{{QStringLiteral("source"), source}, {QStringLiteral("transactions"), rows}};
    if (importId)
        body.insert(QStringLiteral("import"), *importId);
    return body;
}
} // namespace

ImportsRepository::ImportsRepository(HttpClientSource clients, QObject* parent)
    : QObject(parent)
    , m_clients(std::move(clients)) {}

QCoro::Task<QList<int>> ImportsRepository::duplicates(QList<ImportRecord> records) {
    // The local shared pointer keeps the client alive until the reply has arrived.
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response =
        co_await client->post(QStringLiteral("/transactions/import-check"),
                              HttpBody::fromJson(checkBody(records)), TimeZone::withLocalZone({}));
    QList<int> indexes;
    const QString member = QStringLiteral("duplicates");
    // The JSON numbers arrive as doubles and are cut to int. Their range is not checked here;
    // ImportPreviewModel::markDuplicates() ignores positions outside its rows.
    for (const double index :
         JsonFields::numberList(JsonFields::objectElement(response.body).value(member), member))
        indexes.append(int(index));
    co_return indexes;
}

QCoro::Task<ImportProgress> ImportsRepository::sendBatch(QString source, std::optional<qint64> importId,
                                                         QList<ImportRecord> records,
                                                         QByteArray idempotencyKey) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->send(
        createRequest(QStringLiteral("/transactions/batch"),
                      HttpBody::fromJson(batchBody(source, importId, records)), idempotencyKey));
    // Both numbers are required, since the id is needed to add further batches to the import or to
    // undo it.
    const QJsonObject import =
        JsonFields::objectElement(JsonFields::objectElement(response.body).value(QStringLiteral("import")));
    co_return ImportProgress{.id = qint64(JsonFields::requiredNumber(import, QStringLiteral("id"))),
                             .count = int(JsonFields::requiredNumber(import, QStringLiteral("count")))};
}

QCoro::Task<int> ImportsRepository::undo(qint64 importId) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->del(QStringLiteral("/imports/%1").arg(importId));
    // Passes 0 as the fallback for the "removed" count.
    co_return int(JsonFields::number(JsonFields::objectElement(response.body), QStringLiteral("removed"), 0));
}
