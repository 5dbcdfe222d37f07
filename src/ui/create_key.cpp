/*
 * Compares the values with those last sent and draws a new key when they differ; the first call
 * keeps the constructor's key.
 */
#include "create_key.h"

#include <QUuid>

namespace {
QByteArray newKey() {
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}
} // namespace

CreateKey::CreateKey()
    : m_key(newKey()) {}

QByteArray CreateKey::forValues(const QVariantList& values) {
    if (m_sent && *m_sent != values)
        m_key = newKey();
    m_sent = values;
    return m_key;
}
