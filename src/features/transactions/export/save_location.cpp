/*
 * Keeps the folder a save dialog shows, moves it upwards, and turns typed names into file URLs and
 * locations into readable paths.
 */
#include "save_location.h"

#include <QDir>
#include <QFileInfo>

void SaveLocation::setFolder(const QUrl& folder) {
    if (folder == m_folder)
        return;
    m_folder = folder;
    emit folderChanged();
}

bool SaveLocation::atRoot() const {
    return QDir(m_folder.toLocalFile()).isRoot();
}

void SaveLocation::up() {
    QDir dir(m_folder.toLocalFile());
    // cdUp() fails at the root, which leaves the folder unchanged.
    if (dir.cdUp())
        setFolder(QUrl::fromLocalFile(dir.absolutePath()));
}

QUrl SaveLocation::fileFor(const QString& name, const QString& extension) const {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) || trimmed == QLatin1String(".") ||
        trimmed == QLatin1String(".."))
        return {};
    const QString suffix = QLatin1Char('.') + extension;
    // With "csv", "report" becomes "report.csv" while "report.CSV" stays as typed.
    const QString fileName = trimmed.endsWith(suffix, Qt::CaseInsensitive) ? trimmed : trimmed + suffix;
    return QUrl::fromLocalFile(QDir(m_folder.toLocalFile()).filePath(fileName));
}

QString SaveLocation::shownPath(const QUrl& location) {
    const QString path = QFileInfo(location.toLocalFile()).absoluteFilePath();
    const QString home = QDir::homePath();
    if (path == home)
        return QStringLiteral("~");
    // The slash in the test keeps "/home/ab/x" from counting as inside "/home/a"; the extra 1
    // below drops that slash from the result.
    if (path.startsWith(home + QLatin1Char('/')))
        return QDir::toNativeSeparators(path.mid(home.size() + 1));
    return QDir::toNativeSeparators(path);
}
