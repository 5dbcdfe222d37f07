#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

// The primary colours the user can choose, in display order, with the one in use marked.
class AppColorListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the settings screen's model")

public:
    enum Role { NameRole = Qt::UserRole + 1, ColorRole, SelectedRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The colour at `row`; invalid outside the list.
    static QColor colorAt(int row);
    // Marks the choice equal to `primary`, if any, as the one in use.
    void setSelected(const QColor& primary);

private:
    QColor m_selected;
};
