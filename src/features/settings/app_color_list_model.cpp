/*
 * Serves AppColor::choices() as a flat list and stores only the colour in use, from which data()
 * works out the selected mark on each read.
 */
#include "app_color_list_model.h"

#include "app_color.h"

int AppColorListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(AppColor::choices().size());
}

QVariant AppColorListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const AppColor& choice = AppColor::choices().at(index.row());
    switch (role) {
    case NameRole:
        return choice.name;
    case ColorRole:
        return choice.color;
    case SelectedRole:
        // rgba() compares 8-bit channels and alpha; QColor's own == also compares the colour
        // model, so the same colour built another way could differ.
        return choice.color.rgba() == m_selected.rgba();
    default:
        return {};
    }
}

QHash<int, QByteArray> AppColorListModel::roleNames() const {
    return {{NameRole, "name"}, {ColorRole, "color"}, {SelectedRole, "selected"}};
}

QColor AppColorListModel::colorAt(int row) {
    const QList<AppColor>& choices = AppColor::choices();
    return row >= 0 && row < choices.size() ? choices.at(row).color : QColor();
}

void AppColorListModel::setSelected(const QColor& primary) {
    if (primary.rgba() == m_selected.rgba())
        return;
    m_selected = primary;
    // The old choice loses its mark and the new one gains it, so the whole range is announced.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
}
