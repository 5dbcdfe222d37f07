/*
 * Decodes the profile reply, checking two members it does not keep and filling in those that are
 * absent.
 */
#include "user.h"

#include "json/json_fields.h"

User::User(QString firstName, QString lastName, QString subscriptionType, QString currency)
    : m_firstName(std::move(firstName))
    , m_lastName(std::move(lastName))
    , m_subscriptionType(std::move(subscriptionType))
    , m_currency(std::move(currency)) {}

User User::fromJson(const QJsonObject& json) {
    using namespace JsonFields;
    expectInteger(json, QStringLiteral("id"));
    expectString(json, QStringLiteral("email"));
    // The defaults match the member initialisers in the class; change both together, or a
    // default-constructed user and a decoded one will differ.
    return User(string(json, QStringLiteral("first_name"), QString()),
                string(json, QStringLiteral("last_name"), QString()),
                string(json, QStringLiteral("subscription_type"), QStringLiteral("free")),
                string(json, QStringLiteral("currency"), QStringLiteral("Ar")));
}
