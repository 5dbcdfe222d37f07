#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One entry of the backend's activity journal, decoded once with the journal screen's rules. Decoding
// never fails: a missing or malformed member falls back as each field says.
class JournalEntry {
    Q_GADGET
    QML_VALUE_TYPE(journalEntry)
    QML_UNCREATABLE("Decoded from the backend")
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString shownTime MEMBER shownTime CONSTANT)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt CONSTANT)

public:
    // From "action_type", compared exactly; any other value, or none, is Info.
    enum Kind {
        CreateTransaction,
        UpdateTransaction,
        DeleteTransaction,
        CreateBudget,
        UpdateBudget,
        DeleteBudget,
        Info,
    };
    Q_ENUM(Kind)

    // "id" as text; "null" when absent.
    QString id;
    Kind kind = Info;
    // "Ajout Transaction", "Modif. Budget", … ; "Info" for an unknown kind.
    QString label;
    // "description"; empty when absent or not text.
    QString description;
    // "timestamp" as "dd/MM/yyyy HH:mm", read from its own digits (no conversion to local time);
    // empty when it is missing or not an ISO 8601 date.
    QString shownTime;
    // "created_at" as an instant; invalid when missing or not an ISO 8601 date.
    QDateTime createdAt;

    static JournalEntry fromJson(const QJsonValue& json);
    static QList<JournalEntry> listFromJson(const QJsonArray& entries);

    bool operator==(const JournalEntry&) const = default;
};
