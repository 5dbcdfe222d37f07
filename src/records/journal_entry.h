#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One field an update changed, a deletion removed ("after" is then null) or a restore brought back
// ("before" is then null), with its values as the backend wrote them.
class JournalChange {
    Q_GADGET
    QML_VALUE_TYPE(journalChange)
    QML_UNCREATABLE("Decoded from the backend")
    Q_PROPERTY(QString field MEMBER field CONSTANT)

public:
    QString field;
    QJsonValue before;
    QJsonValue after;

    bool operator==(const JournalChange&) const = default;
};

// The date and the hour and minute of an ISO 8601 text as "dd/MM/yyyy HH:mm", read from its own digits
// whatever zone follows them (no conversion to local time); empty when the text is not such a date.
QString journalWallClock(const QJsonValue& value);
// An ISO 8601 instant as "dd/MM/yyyy HH:mm" in the user's local time (a text without a zone is
// already local); empty when the text is not such a date.
QString journalLocalTime(const QJsonValue& value);
// A member's value as text: strings as they are, numbers and booleans written out, objects and arrays
// as compact JSON.
QString journalValueText(const QJsonValue& value);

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
    Q_PROPERTY(QString rowKind MEMBER rowKind CONSTANT)
    Q_PROPERTY(QString rowText MEMBER rowText CONSTANT)
    Q_PROPERTY(QString rowTime MEMBER rowTime CONSTANT)
    Q_PROPERTY(qint64 importId MEMBER importId CONSTANT)
    Q_PROPERTY(int importCount MEMBER importCount CONSTANT)
    Q_PROPERTY(bool importUndoable READ importUndoable CONSTANT)

public:
    // From "action_type", compared exactly; any other value, or none, is Info.
    enum Kind {
        CreateTransaction,
        UpdateTransaction,
        DeleteTransaction,
        RestoreTransaction,
        CreateBudget,
        UpdateBudget,
        DeleteBudget,
        RestoreBudget,
        ImportTransactions,
        UndoImport,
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
    // "timestamp" as "dd/MM/yyyy HH:mm" in local time; empty when it is missing or not an ISO 8601
    // date.
    QString shownTime;
    // "created_at" as an instant; invalid when missing or not an ISO 8601 date.
    QDateTime createdAt;
    // "changes": what an update changed or a deletion removed; empty on older entries, on creations,
    // and when the member is malformed.
    QList<JournalChange> changes;
    // "import" of an import's entries: the import's number (0 when absent), its rows, and whether it
    // was undone since.
    qint64 importId = 0;
    int importCount = 0;
    bool importUndone = false;

    // An import that still stands: its entry offers to undo it.
    bool importUndoable() const { return kind == ImportTransactions && importId > 0 && !importUndone; }

    // The dashboard row reads more spellings, each the first present and not null of its list:
    // the kind from "action_type", "actionType", "type" ("update" when none is);
    QString rowKind;
    // the text from "details", "description" (empty when none is);
    QString rowText;
    // the time from "created_at", "timestamp", "createdAt" as "dd/MM/yyyy HH:mm" in local time; empty when
    // none is or it is not a date, for the row to show the current time instead.
    QString rowTime;

    static JournalEntry fromJson(const QJsonValue& json);
    static QList<JournalEntry> listFromJson(const QJsonArray& entries);

    bool operator==(const JournalEntry&) const = default;
};
