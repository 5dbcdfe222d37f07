/*
 * Parses the environment file into one process-wide map that the static look-ups share. load()
 * must complete before get() or require(), which throw NotInitialised until then. An absent key is
 * an empty optional from get() but a MissingKey error from require().
 */
#include "dot_env.h"

#include <QFile>
#include <QStringList>

namespace {
struct State {
    QHash<QString, QString> entries;
    bool loaded = false;
};

State& state() {
    static State s;
    return s;
}

const State& loadedState() {
    const State& s = state();
    if (!s.loaded)
        throw DotEnv::Error(DotEnv::Failure::NotInitialised,
                            QStringLiteral("The environment file is not loaded"));
    return s;
}

QString unquote(const QString& value) {
    // Strips one pair of matching quotes; the size check keeps a lone quote character, which is
    // its own front and back, from being taken for a pair.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}
} // namespace

DotEnv::Error::Error(Failure failure, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_failure(failure) {}

void DotEnv::load(const QString& path) {
    State& s = state();
    // Cleared before the file is opened, so a failed reload leaves the state unloaded instead of
    // answering with old values.
    s.entries.clear();
    s.loaded = false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(Failure::FileNotFound, QStringLiteral("Environment file not found: %1").arg(path));
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty())
        throw Error(Failure::EmptyFile, QStringLiteral("Environment file is empty: %1").arg(path));

    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        QString entry = trimmed.startsWith(QLatin1String("export ")) ? trimmed.mid(7).trimmed() : trimmed;
        const qsizetype equals = entry.indexOf(u'=');
        // Skips lines without "=" and lines with nothing before it.
        if (equals <= 0)
            continue;
        // The split is at the first "=", so KEY="a=b" stores a=b. A key that appears twice keeps
        // its last value.
        s.entries.insert(entry.left(equals).trimmed(), unquote(entry.mid(equals + 1).trimmed()));
    }
    s.loaded = true;
}

bool DotEnv::isLoaded() {
    return state().loaded;
}

std::optional<QString> DotEnv::get(const QString& key) {
    const State& s = loadedState();
    const auto it = s.entries.constFind(key);
    if (it == s.entries.cend())
        return std::nullopt;
    return *it;
}

QString DotEnv::require(const QString& key) {
    if (auto value = get(key))
        return *value;
    throw Error(Failure::MissingKey, QStringLiteral("%1 variable not found").arg(key));
}
