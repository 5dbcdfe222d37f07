/*
 * Builds a budget from its JSON object. The constructor takes all the values but the version,
 * which fromJson() adds at the end through withVersion().
 */
#include "budget.h"

#include "json/json_fields.h"

Budget::Budget(QString id, QString name, double limit, double used, QString unit, double unitPrice,
               double quantity, QString period)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_limit(limit)
    , m_used(used)
    , m_unit(std::move(unit))
    , m_unitPrice(unitPrice)
    , m_quantity(quantity)
    , m_period(std::move(period)) {}

Budget Budget::fromJson(const QJsonObject& json) {
    using namespace JsonFields;
    QString id = idText(json, QStringLiteral("id"));
    QString name = string(json, QStringLiteral("name"), QString());
    // The limit has no fallback, unlike the name, unit and period, which default to empty text,
    // and the other figures, which default to 0.
    const double limit = requiredNumber(json, QStringLiteral("limit"));
    const double used = number(json, QStringLiteral("used"), 0.0);
    QString unit = string(json, QStringLiteral("unit"), QString());
    const double unitPrice = number(json, QStringLiteral("unit_price"), 0.0);
    const double quantity = number(json, QStringLiteral("quantity"), 0.0);
    QString period = string(json, QStringLiteral("period"), QString());
    return Budget(std::move(id), std::move(name), limit, used, std::move(unit), unitPrice, quantity,
                  std::move(period))
        .withVersion(qint64(number(json, QStringLiteral("version"), 0.0)));
}

// Leaves this budget unchanged and returns a copy that differs only in its version.
Budget Budget::withVersion(qint64 version) const {
    Budget copy = *this;
    copy.m_version = version;
    return copy;
}
