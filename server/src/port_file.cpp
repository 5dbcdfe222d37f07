/*
 * Publishes the listening port in a JSON file and withdraws it at shutdown, with the process id
 * inside as the mark of ownership.
 */
#include "port_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <sys/stat.h>

namespace PortFile {

QString write(const QString& path, quint16 port) {
    // Missing parents get default modes and only the last folder gets 0700. The second existence
    // check accepts a folder that another process created in between.
    const QString folder = QFileInfo(path).absolutePath();
    // The mode applies to the new folder only; an existing one keeps the mode its owner chose.
    if (!QDir(folder).exists() &&
        (!QDir().mkpath(QFileInfo(folder).absolutePath()) ||
         (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QDir(folder).exists())))
        return QStringLiteral("cannot create %1").arg(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // Set before the commit, so the file never appears under its final name with wider
    // permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QJsonObject content{{QStringLiteral("port"), port},
                              {QStringLiteral("pid"), QCoreApplication::applicationPid()}};
    file.write(QJsonDocument(content).toJson(QJsonDocument::Compact));
    // Also fails if the write above did, so that result needs no check.
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

void removeIfOwn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Malformed content yields 0, which matches no running server, so the file stays.
    const qint64 pid =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("pid")).toInteger();
    file.close();
    if (pid == QCoreApplication::applicationPid())
        file.remove();
}

} // namespace PortFile
