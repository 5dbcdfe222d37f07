#pragma once

#include "records/tx_period.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The inclusive window of a period choice, in local time: from a first day at 00:00:00 to a last day
// at 23:59:59 with no fraction of a second.
struct PeriodBounds {
    QDateTime start;
    QDateTime end;
};

// The window of `period` for a clock reading `now`. "Tous" has none: it keeps every record, whatever
// its date, so a record dated in the future or long ago can still be seen, edited and deleted.
std::optional<PeriodBounds> periodBounds(TxPeriod period, const QDateTime& now);

// "Ce mois", "Mois dernier", "3 derniers mois", "Cette année", "Tous": the one name of each period on
// every screen that offers them.
QString periodLabel(TxPeriod period);
// Every label, in the order of TxPeriod.
QStringList periodLabels();
