#pragma once

#include "data/tx_period.h"
#include "export/transaction_export_job.h"
#include "features/auth/user_profile.h"
#include "state/query_registry.h"
#include "state/query_watch.h"
#include "transaction_ledger.h"
#include "transaction_table_model.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The transactions screen's state: every loaded transaction with its running balance, narrowed by a
// period and a category that live as long as the screen. The rows, the category choices and the
// total follow the loaded list, the filter and the user's currency.
class TransactionsList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(TransactionTableModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    // The table shows: loaded, no error, at least one row kept by the filter.
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY stateChanged)
    Q_PROPERTY(QStringList periodChoices READ periodChoices CONSTANT)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY filterChanged)
    Q_PROPERTY(QStringList categoryChoices READ categoryChoices NOTIFY categoriesChanged)
    Q_PROPERTY(int categoryIndex READ categoryIndex NOTIFY filterChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalChanged)
    Q_PROPERTY(bool totalNegative READ totalNegative NOTIFY totalChanged)
    Q_PROPERTY(TransactionExportJob* exporter READ exporter CONSTANT)

public:
    using Clock = std::function<QDateTime()>;

    explicit TransactionsList(QObject* parent = nullptr);

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    // Tells what "today" is; the system clock unless a test sets another.
    void setClock(Clock clock);

    TransactionTableModel* rows() { return &m_rows; }
    const QList<TransactionRow>& shownRows() const { return m_rows.records(); }
    // The body shows, in this order of precedence: the error, the rows (or the empty state), the
    // progress indicator while nothing has arrived yet.
    bool loading() const;
    // "Erreur: " and the failure's text; empty while there is none.
    QString error() const;
    bool empty() const;
    bool hasRows() const { return !loading() && error().isEmpty() && !empty(); }

    static QStringList periodChoices();
    int period() const { return int(m_period); }
    void setPeriod(int period);

    // "Toutes", then each distinct label of the loaded list ("Toutes" alone until it has loaded).
    QStringList categoryChoices() const;
    // -1 while no category is chosen: the dropdown then shows its placeholder.
    int categoryIndex() const;
    // Index 0 ("Toutes") clears the choice; an empty label counts as no choice when filtering.
    Q_INVOKABLE void chooseCategory(int index);
    // The chosen label; empty when none.
    QString category() const { return m_category.value_or(QString()); }

    QString totalText() const;
    // Decided on the total as shown: "0,00" is never negative.
    bool totalNegative() const;
    QString currency() const;

    TransactionExportJob* exporter() { return &m_exporter; }
    // "transactions-<period>-<today>.<extension>" in the Documents folder.
    Q_INVOKABLE QUrl proposedExportFile(const QString& extension) const;
    // Writes the rows shown, in their order and with their balance, to `file` as CSV or PDF (with the
    // period, the category, the user's name and today's date above the table).
    Q_INVOKABLE bool exportTo(const QUrl& file, TransactionExportJob::Format format);

signals:
    void dependenciesChanged();
    void stateChanged();
    void filterChanged();
    void categoriesChanged();
    void totalChanged();

private:
    TransactionsQuery* query() const;
    void reload();
    void refilter();

    QPointer<QueryRegistry> m_queries;
    QPointer<UserProfile> m_profile;
    QueryWatch m_watch;
    Clock m_clock;
    TransactionLedger m_ledger;
    TransactionTableModel m_rows;
    TxPeriod m_period = TxPeriod::Last3Months;
    std::optional<QString> m_category;
    double m_total = 0.0;
    TransactionExportJob m_exporter;
};
