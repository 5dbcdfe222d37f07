#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A deleted transaction or budget as the trash lists it. Decoding never fails: a missing member is
// empty or zero.
class TrashItem {
    Q_GADGET
    QML_VALUE_TYPE(trashItem)
    QML_UNCREATABLE("Decoded from the backend")
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(double amount MEMBER amount CONSTANT)
    Q_PROPERTY(QString deletedText MEMBER deletedText CONSTANT)

public:
    static inline const QString transactionKind = QStringLiteral("transaction");
    static inline const QString budgetKind = QStringLiteral("budget");

    // "transaction" or "budget", as the path of a restore or an erasure names it.
    QString kind;
    QString id;
    // A transaction's category, a budget's name.
    QString name;
    // A transaction's amount, a budget's limit.
    double amount = 0;
    // When it was deleted, "dd/MM/yyyy HH:mm" in local time.
    QString deletedText;

    // "Transaction" or "Budget".
    QString kindLabel() const;
    // "Transaction « Pharmacie »", or the kind alone for a record without a name.
    QString title() const;
    // The key of its row: kinds number their records apart.
    QString key() const { return kind + QLatin1Char('/') + id; }

    static TrashItem fromJson(const QJsonValue& json);

    bool operator==(const TrashItem&) const = default;
};

// One page of the trash, newest deletion first; `next` is empty after the last page.
struct TrashPage {
    QList<TrashItem> items;
    QString next;

    static TrashPage fromJson(const QJsonValue& json);
};
