#include "journal.h"

#include "dates.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace {

QString actionCode(JournalAction action, JournalSubject subject) {
    const char* verb = action == JournalAction::Create   ? "CREATE_"
                       : action == JournalAction::Update ? "UPDATE_"
                                                         : "DELETE_";
    return QLatin1String(verb) + (subject == JournalSubject::Transaction ? "TRANSACTION" : "BUDGET");
}

QString amountText(double amount, const QString& currency) {
    const int decimals = std::floor(amount) == amount ? 0 : 2;
    return QLocale(QLocale::French).toString(amount, 'f', decimals) + QLatin1Char(' ') + currency;
}

// A short French sentence naming the record and its amount, e.g. « Budget « Loyer » modifié : 300 000 Ar ».
QString description(JournalAction action, JournalSubject subject, const QString& name,
                    const QString& amount) {
    const bool transaction = subject == JournalSubject::Transaction;
    QString participle;
    switch (action) {
    case JournalAction::Create:
        participle = transaction ? QStringLiteral("ajoutée") : QStringLiteral("créé");
        break;
    case JournalAction::Update:
        participle = transaction ? QStringLiteral("modifiée") : QStringLiteral("modifié");
        break;
    case JournalAction::Delete:
        participle = transaction ? QStringLiteral("supprimée") : QStringLiteral("supprimé");
        break;
    }
    return QStringLiteral("%1 « %2 » %3 : %4")
        .arg(transaction ? QStringLiteral("Transaction") : QStringLiteral("Budget"), name, participle,
             amount);
}

} // namespace

void recordInJournal(Sql& sql, const Caller& caller, JournalAction action, JournalSubject subject,
                     const QString& name, double amount) {
    sql.exec("INSERT INTO history (user_id, action_type, description, created_ms) VALUES (?, ?, ?, ?)",
             {caller.userId, actionCode(action, subject),
              description(action, subject, name, amountText(amount, caller.currency)),
              QDateTime::currentMSecsSinceEpoch()});
}

void addJournalRoutes(Router& router) {
    router.addForUser(Method::Get, "/history/", [](Sql& sql, const Request&, const Caller& caller) {
        QJsonArray entries;
        const QList<Row> rows = sql.rows("SELECT id, action_type, description, created_ms "
                                         "FROM history WHERE user_id = ? ORDER BY id DESC",
                                         {caller.userId});
        for (const Row& row : rows) {
            const QString when = isoUtc(row[3].toLongLong());
            entries.append(QJsonObject{{"id", row[0].toLongLong()},
                                       {"action_type", row[1].toString()},
                                       {"description", row[2].toString()},
                                       {"timestamp", when},
                                       {"created_at", when}});
        }
        return jsonResponse(entries);
    });
}
