#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The stack of locations the window shows, bottom first. The view creates one page per row; a row
// whose location changes in place keeps its page (switching sections keeps the main frame).
class RouterPages : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        LocationRole = Qt::UserRole + 1,
        ScreenRole,
        InFrameRole,
        DialogRole,
        ShownRole,
    };

    using QAbstractListModel::QAbstractListModel;

    const QStringList& locations() const { return m_locations; }
    void setLocations(const QStringList& locations);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // The top full page and the dialogs above it are shown; the pages below wait hidden.
    bool isShown(int row) const;

    QStringList m_locations;
};
