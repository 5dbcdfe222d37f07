#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One planned spending line. Its name is the category that transactions counting against it carry;
// `used` is worked out by the backend.
class Budget {
    Q_GADGET
    QML_VALUE_TYPE(budget)
    QML_UNCREATABLE("Decoded from the backend")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(double limit READ limit CONSTANT)
    Q_PROPERTY(double used READ used CONSTANT)
    Q_PROPERTY(QString unit READ unit CONSTANT)
    Q_PROPERTY(double unitPrice READ unitPrice CONSTANT)
    Q_PROPERTY(double quantity READ quantity CONSTANT)
    Q_PROPERTY(QString period READ period CONSTANT)

public:
    Budget() = default;
    Budget(QString id, QString name, double limit, double used, QString unit, double unitPrice,
           double quantity, QString period);

    // "limit" is required; every other member has a default ("version" 0, unknown). Throws DecodeError on a
    // wrong type.
    static Budget fromJson(const QJsonObject& json);

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    double limit() const { return m_limit; }
    double used() const { return m_used; }
    const QString& unit() const { return m_unit; }
    double unitPrice() const { return m_unitPrice; }
    double quantity() const { return m_quantity; }
    const QString& period() const { return m_period; }
    // The backend's version of the record, which an edit sends back in If-Match; 0 when unknown.
    qint64 version() const { return m_version; }
    Budget withVersion(qint64 version) const;

    bool operator==(const Budget&) const = default;

private:
    QString m_id;
    QString m_name;
    double m_limit = 0.0;
    double m_used = 0.0;
    QString m_unit;
    double m_unitPrice = 0.0;
    double m_quantity = 0.0;
    QString m_period;
    qint64 m_version = 0;
};
