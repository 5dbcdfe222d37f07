/*
 * Presents a stack of locations as list rows and turns each new stack into row changes at its top
 * end. Rows are matched by position, not by content, so a kept row may get another location.
 * Screens and flags are looked up in the route table on each read, so nothing derived has to be
 * kept up to date.
 */
#include "router_pages.h"

#include "route_table.h"

void RouterPages::setLocations(const QStringList& locations) {
    // Going from three locations to two keeps 2 and removes row 2; going from one to three keeps 1
    // and inserts rows 1 and 2.
    const int kept = static_cast<int>(std::min(m_locations.size(), locations.size()));
    if (locations.size() < m_locations.size()) {
        beginRemoveRows({}, kept, static_cast<int>(m_locations.size()) - 1);
        m_locations.resize(kept);
        endRemoveRows();
    }
    for (int row = 0; row < kept; ++row)
        m_locations[row] = locations[row];
    if (locations.size() > m_locations.size()) {
        beginInsertRows({}, kept, static_cast<int>(locations.size()) - 1);
        // The kept rows already hold their new values, so between the begin and end calls this
        // only adds rows.
        m_locations = locations;
        endInsertRows();
    }
    // Covers kept rows whose own location is unchanged too, because ShownRole depends on the rows
    // above: a page pushed on top hides them.
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
}

int RouterPages::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_locations.size());
}

bool RouterPages::isShown(int row) const {
    // Looks only at the rows above, so the top row is always shown. With "/" below
    // "/transactions/add" both are shown; "/settings" on top hides both.
    for (int above = static_cast<int>(m_locations.size()) - 1; above > row; --above) {
        if (RouteTable::match(m_locations[above]).kind != RouteKind::Dialog)
            return false;
    }
    return true;
}

QVariant RouterPages::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QString& location = m_locations[index.row()];
    const Route route = RouteTable::match(location);
    switch (role) {
    case LocationRole:
        return location;
    case ScreenRole:
        return route.screen;
    case InFrameRole:
        return route.kind == RouteKind::Section;
    case DialogRole:
        return route.kind == RouteKind::Dialog;
    case ShownRole:
        return isShown(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> RouterPages::roleNames() const {
    return {{LocationRole, "location"},
            {ScreenRole, "screen"},
            {InFrameRole, "inFrame"},
            {DialogRole, "dialog"},
            {ShownRole, "shown"}};
}
