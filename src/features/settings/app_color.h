#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One primary colour the user can choose in the settings. The label stays with the colour; the
// screen shows only the swatch.
class AppColor {
    Q_GADGET
    QML_VALUE_TYPE(appColor)
    QML_UNCREATABLE("The choices are fixed")
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    QString name;
    QColor color;

    // The six choices in display order; the first is the default primary colour.
    static const QList<AppColor>& choices();
};
