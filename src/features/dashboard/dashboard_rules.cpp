#include "dashboard_rules.h"

#include "data/decode_error.h"

#include <chrono>

namespace DashboardRules {

QString greeting(const QTime& localTime) {
    if (localTime.hour() < 12)
        return QStringLiteral("Bonjour,");
    if (localTime.hour() < 18)
        return QStringLiteral("Bonne après-midi,");
    return QStringLiteral("Bonsoir,");
}

int newEntries(const QList<JournalEntry>& entries, const std::optional<QString>& lastVisit) {
    QDateTime since(QDate(2000, 1, 1), QTime(0, 0));
    if (lastVisit) {
        try {
            since = IsoDateTime::parse(*lastVisit).dateTime;
        } catch (const DecodeError&) {
            return 0;
        }
    }
    int count = 0;
    for (const JournalEntry& entry : entries) {
        if (!entry.createdAt.isValid())
            return 0;
        if (entry.createdAt > since)
            ++count;
    }
    return count;
}

QString badgeText(int count) {
    if (count <= 0)
        return {};
    return count > 9 ? QStringLiteral("9+") : QString::number(count);
}

QString visitText(const IsoDateTime& now) {
    QString text = now.dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (now.microsecond != 0)
        text += QStringLiteral("%1").arg(now.microsecond, 3, 10, QLatin1Char('0'));
    return text;
}

IsoDateTime now() {
    using namespace std::chrono;
    const qint64 micro = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return IsoDateTime(QDateTime::fromMSecsSinceEpoch(micro / 1000), int(micro % 1000));
}

} // namespace DashboardRules
