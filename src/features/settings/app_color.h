#pragma once

#include <QColor>
#include <QList>
#include <QString>

// One primary colour the user can choose in the settings. The label stays with the colour; the
// screen shows only the swatch.
struct AppColor {
    QString name;
    QColor color;

    // The six choices in display order; the first is the default primary colour.
    static const QList<AppColor>& choices();
};
