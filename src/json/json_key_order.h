#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// QJsonObject sorts its keys. Where the order of a reply's members carries meaning, this reads it
// from the raw text: the keys, in written order, of the object held by `member` of the top-level
// object. Empty when there is no such object or the text is not well-formed.
QStringList jsonMemberKeyOrder(const QByteArray& json, const QString& member);
