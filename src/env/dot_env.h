#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <stdexcept>

// Reads the packaged environment file once and answers key look-ups for the rest of the run.
class DotEnv {
public:
    enum class Failure { NotInitialised, FileNotFound, EmptyFile, MissingKey };

    class Error : public std::runtime_error {
    public:
        Error(Failure failure, const QString& message);
        Failure failure() const { return m_failure; }
        QString message() const { return QString::fromStdString(what()); }

    private:
        Failure m_failure;
    };

    // Empties the map, then reads KEY=VALUE lines from `path` (a resource path in the app).
    // Blank lines, lines starting with '#', and an optional "export " prefix are accepted.
    static void load(const QString& path);
    static bool isLoaded();
    static std::optional<QString> get(const QString& key);
    static QString require(const QString& key);
};
