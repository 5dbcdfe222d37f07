#pragma once

#include "export/export_feed.h"
#include "export/transaction_export_job.h"
#include "features/auth/user_profile.h"
#include "features/common/ledger_filter.h"
#include "query/query_registry.h"
#include "transaction_window_model.h"
#include "transactions_repository.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The transactions screen's state: the ledger narrowed by a period and a category that live as long
// as the screen, read from the server in windows as the table scrolls, with the server's running
// balance on each row; the total and the category choices from the server's summary of the filter.
// A change of filter reads the first window and the summary; a change to the ledger reads again the
// summary and the rows already loaded.
class TransactionsList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(TransactionsRepository* transactions READ transactions WRITE setTransactions NOTIFY
                   dependenciesChanged REQUIRED)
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
    TransactionsRepository* transactions() const { return m_repository; }
    void setTransactions(TransactionsRepository* repository);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    // Tells what "today" is; the system clock unless a test sets another.
    void setClock(Clock clock);

    TransactionWindowModel* rows() { return &m_rows; }
    const QList<TransactionRow>& shownRows() const { return m_rows.records(); }
    // The body shows, in this order of precedence: the error, the rows (or the empty state), the
    // progress indicator while nothing has arrived yet.
    bool loading() const;
    // "Erreur: " and the failure's text; empty while there is none.
    QString error() const;
    bool empty() const;
    bool hasRows() const { return !loading() && error().isEmpty() && !empty(); }

    static QStringList periodChoices();
    int period() const { return int(m_filter.period); }
    void setPeriod(int period);

    // "Toutes", then each distinct label of the period's records ("Toutes" alone until they have
    // arrived). While a category is chosen the choices stay those of the period without it.
    QStringList categoryChoices() const;
    // -1 while no category is chosen: the dropdown then shows its placeholder.
    int categoryIndex() const;
    // Index 0 ("Toutes") clears the choice.
    Q_INVOKABLE void chooseCategory(int index);
    // The chosen label; empty when none.
    QString category() const { return m_filter.category; }

    QString totalText() const;
    // Decided on the total as shown: "0,00" is never negative.
    bool totalNegative() const;
    QString currency() const;

    TransactionExportJob* exporter() { return &m_exporter; }
    // "transactions-<period>-<today>.<extension>" in the Documents folder.
    Q_INVOKABLE QUrl proposedExportFile(const QString& extension) const;
    // Writes every row of the filter, in its order and with its balance, to `file` as CSV or PDF (with
    // the period, the category, the user's name and today's date above the table), reading the
    // windows as the writer takes them. False when the export did not start; a failed read is the
    // exporter's error.
    QCoro::Task<bool> exportTo(QUrl file, TransactionExportJob::Format format);

signals:
    void dependenciesChanged();
    void stateChanged();
    void filterChanged();
    void categoriesChanged();
    void totalChanged();

private:
    // The first window and the summary of the filter.
    void reload();
    // The summary and the rows loaded, after a change to the ledger.
    void refresh();
    void fetchSummary(bool afterChange);
    QCoro::Task<> loadSummary(quint64 generation, QueryParams filter, bool afterChange);

    QPointer<QueryRegistry> m_queries;
    QPointer<TransactionsRepository> m_repository;
    QPointer<UserProfile> m_profile;
    Clock m_clock;
    LedgerFilter m_filter;
    TransactionWindowModel m_rows;
    quint64 m_summaryGeneration = 0;
    std::optional<TransactionSummary> m_summary;
    QString m_summaryError;
    QStringList m_categories;
    TransactionExportJob m_exporter;
    ExportFeed m_exportFeed{m_exporter};
};
