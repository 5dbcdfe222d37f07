#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The budget alerts shown at the foot of the window, oldest first, until each is dismissed.
class AlertNoticeList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the budget alerts")

public:
    enum Role { NoticeIdRole = Qt::UserRole + 1, MessageRole };

    using QAbstractListModel::QAbstractListModel;

    // Returns the notice's id, for dismiss().
    int add(const QString& message);
    // Removes the notice; an id already gone is ignored.
    Q_INVOKABLE void dismiss(int noticeId);
    QStringList messages() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Notice {
        int id;
        QString message;
    };

    QList<Notice> m_notices;
    int m_lastId = 0;
};
