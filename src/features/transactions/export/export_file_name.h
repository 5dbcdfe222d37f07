#pragma once

#include "records/tx_period.h"

#include <QDate>
#include <QString>
#include <QUrl>

// "transactions-<period>-<yyyy-MM-dd>.<extension>", the period as an ASCII slug ("ce-mois",
// "mois-dernier", "3-derniers-mois", "cette-annee", "tout"); `extension` without its dot.
QString proposedExportFileName(TxPeriod period, QDate today, const QString& extension);

// The user's Documents folder, or the home folder where there is none.
QUrl exportFolder();

// The proposed file name in the export folder, for a save dialog's selected file.
QUrl proposedExportUrl(TxPeriod period, QDate today, const QString& extension);
