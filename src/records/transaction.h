#pragma once

#include "transaction_type.h"
#include "json/iso_date_time.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One income or expense of the signed-in user, as the backend sent it.
class Transaction {
    Q_GADGET
    QML_VALUE_TYPE(transaction)
    QML_UNCREATABLE("Decoded from the backend")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QDateTime date READ date CONSTANT)
    Q_PROPERTY(double amount READ amount CONSTANT)
    Q_PROPERTY(TransactionTypes::TransactionType type READ type CONSTANT)
    Q_PROPERTY(bool isImprevu READ isImprevu CONSTANT)

public:
    Transaction() = default;
    Transaction(QString id, QString category, QString note, IsoDateTime date, double amount,
                TransactionType type, bool isImprevu);

    // Label from "designation", else "category"; comment from "observation", else "note"; "date" and
    // "amount" required; "transaction_type" never fails; "version" when present. Throws DecodeError, never a
    // partial record.
    static Transaction fromJson(const QJsonObject& json);

    const QString& id() const { return m_id; }
    const QString& category() const { return m_category; }
    const QString& note() const { return m_note; }
    const QDateTime& date() const { return m_date.dateTime; }
    // The date with its sub-millisecond digits, for sending it back unchanged.
    const IsoDateTime& isoDate() const { return m_date; }
    // A magnitude; the type gives the direction.
    double amount() const { return m_amount; }
    TransactionType type() const { return m_type; }
    bool isImprevu() const { return m_isImprevu; }
    // The backend's version of the record, which an edit sends back in If-Match; 0 when unknown.
    qint64 version() const { return m_version; }
    Transaction withVersion(qint64 version) const;

    bool operator==(const Transaction&) const = default;

private:
    QString m_id;
    QString m_category;
    QString m_note;
    IsoDateTime m_date;
    double m_amount = 0.0;
    TransactionType m_type = TransactionType::Expense;
    bool m_isImprevu = false;
    qint64 m_version = 0;
};
