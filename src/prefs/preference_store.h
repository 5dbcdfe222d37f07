#pragma once

#include <QList>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

// Typed access to the per-user preference file (INI). Reads fail on a value of the wrong type;
// writes fail when the file cannot be written.
class PreferenceStore {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The user's own store: <config folder>/Mivora/Mivora.ini.
    PreferenceStore();
    explicit PreferenceStore(const QString& filePath);

    QString filePath() const { return m_settings.fileName(); }

    std::optional<bool> readBool(const QString& key) const;
    std::optional<qint64> readInt(const QString& key) const;
    std::optional<QString> readText(const QString& key) const;

    void writeBool(const QString& key, bool value);
    void writeInt(const QString& key, qint64 value);
    void writeText(const QString& key, const QString& value);
    void remove(const QString& key);

    // One key's new value; none removes the key.
    struct Change {
        QString key;
        std::optional<QVariant> value;
    };
    // Writes all the changes in one go: after a failure every key holds its previous value again.
    void apply(const QList<Change>& changes);

private:
    void commit(const QString& key);

    QSettings m_settings;
};
