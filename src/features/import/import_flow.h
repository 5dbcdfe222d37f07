#pragma once

#include "csv_mapping.h"
#include "features/auth/user_profile.h"
#include "features/budgets/budgets_repository.h"
#include "formats/statement.h"
#include "import_preview_model.h"
#include "imports_repository.h"
#include "prefs/prefs_holder.h"
#include "query/query_registry.h"
#include "statement_opening.h"
#include "ui/dialog_host.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

// "Importer" from the choice of a file to the notice: the file read on a worker thread, what the
// reader cannot decide asked (the columns of an unknown CSV layout, the order of ambiguous QIF dates),
// the rows already there looked up, the preview, then the checked rows sent in batches under one
// import. Cancelling at any point leaves nothing stored: an import cut short is undone as a whole,
// and so is one whose batch failed.
class ImportFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DialogHost* dialogs READ dialogs WRITE setDialogs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(ImportsRepository* imports READ imports WRITE setImports NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(BudgetsRepository* budgets READ budgets WRITE setBudgets NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(PrefsHolder* prefs READ prefs WRITE setPrefs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(ImportPreviewModel* preview READ preview CONSTANT)
    Q_PROPERTY(Stage stage READ stage NOTIFY stateChanged)
    // The file being imported, by name.
    Q_PROPERTY(QString source READ source NOTIFY stateChanged)
    // What is under way: "Lecture du fichier…", "Recherche des doublons…", "Envoi : 2 000 sur 10 000".
    Q_PROPERTY(QString stageText READ stageText NOTIFY stateChanged)
    // From 0 to 1; negative while the share done is unknown.
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    // Why the last sending failed, shown in the preview; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    enum class Stage { Idle, Reading, Checking, Previewing, Sending, Cancelling };
    Q_ENUM(Stage)

    static inline const QUrl fileDialog{
        QStringLiteral("qrc:/qt/qml/Mivora/qml/features/import/ImportFileDialog.qml")};
    static inline const QUrl previewDialog{
        QStringLiteral("qrc:/qt/qml/Mivora/qml/features/import/ImportPreviewDialog.qml")};
    static inline const QUrl dateOrderDialog{
        QStringLiteral("qrc:/qt/qml/Mivora/qml/features/import/ImportDateOrderDialog.qml")};
    static inline const QUrl csvMappingDialog{
        QStringLiteral("qrc:/qt/qml/Mivora/qml/features/import/CsvMappingDialog.qml")};

    explicit ImportFlow(QObject* parent = nullptr);

    DialogHost* dialogs() const { return m_dialogs; }
    void setDialogs(DialogHost* dialogs);
    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    ImportsRepository* imports() const { return m_imports; }
    void setImports(ImportsRepository* imports);
    BudgetsRepository* budgets() const { return m_budgets; }
    void setBudgets(BudgetsRepository* budgets);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    PrefsHolder* prefs() const { return m_prefs; }
    void setPrefs(PrefsHolder* prefs);

    ImportPreviewModel* preview() { return &m_preview; }
    Stage stage() const { return m_stage; }
    const QString& source() const { return m_source; }
    const QString& stageText() const { return m_stageText; }
    double progress() const { return m_progress; }
    const QString& error() const { return m_error; }

    // Asks for a file, then imports it.
    Q_INVOKABLE void start();
    // Imports `file`: reads it, asks what it must, and opens the preview.
    Q_INVOKABLE void importFile(const QUrl& file);
    // "Importer N transactions": sends the checked rows of the preview.
    Q_INVOKABLE void send();
    // "Annuler": stops what is under way; an import already partly stored is undone.
    Q_INVOKABLE void cancel();

signals:
    void dependenciesChanged();
    void stateChanged();
    // The file cannot be imported, and why: shown by the screen.
    void failed(const QString& message);
    // The sending ended, stored or undone: the preview closes.
    void finished();

private:
    QCoro::Task<> pickFile();
    QCoro::Task<> run(QUrl file, int generation);
    // The rows of the file at `path`, asking the user what the reader cannot decide; none when the
    // user cancelled. Throws StatementError.
    QCoro::Task<std::optional<Statement>> readStatement(QString path, int generation);
    // The rows of a CSV file: with the layout remembered for it, else (or when that layout no longer
    // reads the file) with the one the user confirms in the mapping step.
    QCoro::Task<std::optional<Statement>> readCsvStatement(OpenedStatement opened, int generation);
    QCoro::Task<> checkDuplicates(int generation);
    QCoro::Task<> sendAll(int generation);
    void setStage(Stage stage, const QString& text, double progress = -1);
    // Whether the run started as `generation` is still the current one.
    bool current(int generation) const { return generation == m_generation; }
    void fail(const QString& message);

    QPointer<DialogHost> m_dialogs;
    QPointer<QueryRegistry> m_queries;
    QPointer<ImportsRepository> m_imports;
    QPointer<BudgetsRepository> m_budgets;
    QPointer<UserProfile> m_profile;
    QPointer<PrefsHolder> m_prefs;
    ImportPreviewModel m_preview;
    std::unique_ptr<CsvMapping> m_mapping;
    Stage m_stage = Stage::Idle;
    QString m_source;
    // Where the file dialog opens: the folder of the last statement chosen, else Documents.
    QUrl m_folder;
    QString m_stageText;
    double m_progress = -1;
    QString m_error;
    // Counts the runs; a run that finds another current stops where it is.
    int m_generation = 0;
    bool m_cancelRequested = false;
    // The preview is on screen, to show a failed sending; once it is closed the screen shows it.
    bool m_previewOpen = false;
};
