/*
 * Reads and writes typed preferences in an INI file through QSettings. The readers return nullopt
 * for an absent key and throw Error when the stored value has the wrong type, so callers can tell
 * "never set" from "damaged". The writers change the in-memory settings first and then call
 * commit(), which writes the file and throws if that fails; apply() does this once for a whole
 * list of changes.
 */
#include "preference_store.h"

PreferenceStore::PreferenceStore()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mivora"),
                 QStringLiteral("Mivora")) {}

PreferenceStore::PreferenceStore(const QString& filePath)
    : m_settings(filePath, QSettings::IniFormat) {}

namespace {
PreferenceStore::Error wrongType(const QString& key, const char* type) {
    return PreferenceStore::Error(
        QStringLiteral("The preference \"%1\" does not hold %2").arg(key, QLatin1String(type)).toStdString());
}
} // namespace

// INI keeps every value as text, so the type is checked on the text itself.
std::optional<bool> PreferenceStore::readBool(const QString& key) const {
    if (!m_settings.contains(key))
        return std::nullopt;
    // Only the exact texts "true" and "false" pass. toString() also gives these for a bool that
    // was set in this session and is still held as a bool.
    const QString text = m_settings.value(key).toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    throw wrongType(key, "a boolean");
}

std::optional<qint64> PreferenceStore::readInt(const QString& key) const {
    if (!m_settings.contains(key))
        return std::nullopt;
    bool ok = false;
    const qint64 value = m_settings.value(key).toString().toLongLong(&ok);
    // Fails for an empty text, for a fraction such as "3.5" and for a number outside the 64-bit
    // range.
    if (!ok)
        throw wrongType(key, "a whole number");
    return value;
}

std::optional<QString> PreferenceStore::readText(const QString& key) const {
    if (!m_settings.contains(key))
        return std::nullopt;
    const QVariant value = m_settings.value(key);
    // A list or a group under a text key is not text.
    if (value.typeId() != QMetaType::QString)
        throw wrongType(key, "a text");
    return value.toString();
}

void PreferenceStore::writeBool(const QString& key, bool value) {
    m_settings.setValue(key, value);
    commit(key);
}

void PreferenceStore::writeInt(const QString& key, qint64 value) {
    m_settings.setValue(key, value);
    commit(key);
}

void PreferenceStore::writeText(const QString& key, const QString& value) {
    m_settings.setValue(key, value);
    commit(key);
}

void PreferenceStore::remove(const QString& key) {
    m_settings.remove(key);
    commit(key);
}

void PreferenceStore::apply(const QList<Change>& changes) {
    QList<Change> previous;
    for (const Change& change : changes) {
        // Taken before the key is changed. nullopt records that the key was absent, so undoing the
        // change removes it instead of storing an empty value.
        previous.append({change.key, m_settings.contains(change.key)
                                         ? std::optional(m_settings.value(change.key))
                                         : std::nullopt});
        if (change.value)
            m_settings.setValue(change.key, *change.value);
        else
            m_settings.remove(change.key);
    }
    try {
        // One commit covers the whole list. The key only serves the error message, which names the
        // first change; an empty list has no first element, hence the check.
        commit(changes.isEmpty() ? QString() : changes.constFirst().key);
    } catch (const Error&) {
        for (const Change& change : previous) {
            if (change.value)
                m_settings.setValue(change.key, *change.value);
            else
                m_settings.remove(change.key);
        }
        // Brings the file in line with the restored values as far as it can be written. The result
        // is not checked here, since the first failure is the one rethrown.
        m_settings.sync();
        throw;
    }
}

void PreferenceStore::commit(const QString& key) {
    // setValue() and remove() only change memory, and a write error shows in status() only after
    // sync() has tried to write the file.
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        throw Error(QStringLiteral("The preference \"%1\" could not be saved to %2")
                        .arg(key, m_settings.fileName())
                        .toStdString());
}
