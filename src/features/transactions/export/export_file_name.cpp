/*
 * Builds the default name and place of an export file from a period, a day and an extension.
 */
#include "export_file_name.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString slug(TxPeriod period) {
    switch (period) {
    case TxPeriod::ThisMonth:
        return QStringLiteral("ce-mois");
    case TxPeriod::LastMonth:
        return QStringLiteral("mois-dernier");
    case TxPeriod::Last3Months:
        return QStringLiteral("3-derniers-mois");
    case TxPeriod::ThisYear:
        return QStringLiteral("cette-annee");
    // Leaves the switch for the shared return, so the function has a result for every path.
    case TxPeriod::All:
        break;
    }
    return QStringLiteral("tout");
}
} // namespace

QString proposedExportFileName(TxPeriod period, QDate today, const QString& extension) {
    // The year-first date makes the names of one period sort by day.
    return QStringLiteral("transactions-%1-%2.%3")
        .arg(slug(period), today.toString(QStringLiteral("yyyy-MM-dd")), extension);
}

QUrl exportFolder() {
    // Qt may return an empty path, or one that does not exist on disk, so both cases fall back to
    // the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

QUrl proposedExportUrl(TxPeriod period, QDate today, const QString& extension) {
    return QUrl::fromLocalFile(
        QDir(exportFolder().toLocalFile()).filePath(proposedExportFileName(period, today, extension)));
}
