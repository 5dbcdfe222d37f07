/*
 * Drives a statement import as a chain of coroutines: pickFile() hands a file to importFile(),
 * whose run() awaits readStatement(), the budget list, checkDuplicates() and the preview dialog.
 * While run() waits on that dialog, send() starts sendAll(), which reports its end through m_stage
 * and finished(). The event loop runs during a co_await, so resumed code checks `self` (object
 * destroyed) and m_generation (run overtaken) before it touches members. m_stage gates the entry
 * points: importFile() needs Idle, send() needs Previewing.
 */
#include "import_flow.h"

#include "async/detached.h"
#include "csv_mapping.h"
#include "formats/csv_reader.h"
#include "formats/qif_reader.h"
#include "import_memory.h"
#include "import_undo.h"
#include "net/http_error.h"
#include "statement_opening.h"
#include "ui/create_key.h"
#include "ui/form_base.h"
#include "ui/refusal_text.h"
#include "worker_read.h"

#include <QFileInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QStandardPaths>
#include <vector>

namespace {
QString number(qsizetype value) {
    return QLocale(QLocale::French).toString(value);
}

// A dialog's one property. Built outside the coroutines: GCC 12 miscompiles braced lists of QStrings
// inside one.
QVariantMap argument(const QString& name, const QVariant& value) {
    return {{name, value}};
}

// Whether the server answered the failed request. A batch is stored whole or not at all, so an answer
// that refuses it stored nothing; without an answer (even to the client's own repeat) it may have
// been stored, and its import is then known only to the journal.
bool refusedByTheServer(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        return error.response().has_value();
    } catch (...) {
        return false;
    }
}
} // namespace

ImportFlow::ImportFlow(QObject* parent)
    : QObject(parent) {
    // A rule chosen in the preview is remembered for the next imports.
    connect(&m_preview, &ImportPreviewModel::rulesChanged, this, [this] {
        // Saves only what changes during the preview; a rulesChanged emitted while run() fills the
        // model is not written back to the preferences.
        if (m_stage != Stage::Previewing || !m_prefs)
            return;
        try {
            ImportMemory::setRules(m_prefs->store(), m_preview.rules());
        } catch (const PreferenceStore::Error& error) {
            qWarning("The import's budget rules could not be saved: %s", error.what());
        }
    });
}

void ImportFlow::setDialogs(DialogHost* dialogs) {
    if (dialogs == m_dialogs)
        return;
    m_dialogs = dialogs;
    emit dependenciesChanged();
}

void ImportFlow::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    emit dependenciesChanged();
}

void ImportFlow::setImports(ImportsRepository* imports) {
    if (imports == m_imports)
        return;
    m_imports = imports;
    emit dependenciesChanged();
}

void ImportFlow::setBudgets(BudgetsRepository* budgets) {
    if (budgets == m_budgets)
        return;
    m_budgets = budgets;
    emit dependenciesChanged();
}

void ImportFlow::setProfile(UserProfile* profile) {
    if (profile == m_profile)
        return;
    m_profile = profile;
    emit dependenciesChanged();
}

void ImportFlow::setPrefs(PrefsHolder* prefs) {
    if (prefs == m_prefs)
        return;
    m_prefs = prefs;
    emit dependenciesChanged();
}

void ImportFlow::start() {
    if (m_stage == Stage::Idle && m_dialogs)
        detached(pickFile(), "choosing a statement to import");
}

QCoro::Task<> ImportFlow::pickFile() {
    const QPointer<ImportFlow> self(this);
    if (m_folder.isEmpty())
        m_folder = QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QVariant chosen =
        co_await m_dialogs->open(fileDialog, argument(QStringLiteral("folder"), m_folder));
    // An answer that holds no URL converts to an empty one, which is not a local file, so the task
    // then ends without a message.
    const QUrl file = chosen.toUrl();
    if (!self || !file.isLocalFile())
        co_return;
    m_folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
    importFile(file);
}

void ImportFlow::importFile(const QUrl& file) {
    if (m_stage != Stage::Idle || !file.isLocalFile())
        return;
    // These members have no signal of their own; run() announces them with the stateChanged of its
    // first setStage().
    m_source = file.fileName();
    m_error.clear();
    m_cancelRequested = false;
    // The new number makes a run still suspended stale. run() sets Reading before it first
    // suspends, so a second call finds the stage taken.
    detached(run(file, ++m_generation), "importing a statement");
}

// The parameters are taken by value because they then live in the coroutine's frame; a reference
// could dangle once the caller has returned.
QCoro::Task<> ImportFlow::run(QUrl file, int generation) {
    const QPointer<ImportFlow> self(this);
    setStage(Stage::Reading, QStringLiteral("Lecture du fichier…"));
    try {
        const std::optional<Statement> statement = co_await readStatement(file.toLocalFile(), generation);
        // Where the user declined a question, the stage is already back at Idle, so the run just
        // ends.
        if (!self || !current(generation) || !statement)
            co_return;
        if (statement->rows.isEmpty())
            throw StatementError(QStringLiteral("Ce relevé ne contient aucune transaction."));
        const QList<Budget> budgets = co_await dependency(m_budgets).list();
        if (!self || !current(generation))
            co_return;
        QStringList names;
        for (const Budget& budget : budgets)
            names.append(budget.name());
        m_preview.reset(statement->rows, names,
                        m_prefs ? ImportMemory::rules(m_prefs->store()) : QList<BudgetRule>(),
                        UserProfile::currencyOf(m_profile.data()));
        co_await checkDuplicates(generation);
    } catch (const StatementError& error) {
        if (self && current(generation))
            fail(error.message());
        co_return;
    } catch (...) {
        if (self && current(generation))
            fail(failureShownText(std::current_exception()));
        co_return;
    }
    // checkDuplicates() also returns normally when the run was overtaken, so its return alone does
    // not allow the preview to open.
    if (!self || !current(generation))
        co_return;
    setStage(Stage::Previewing, {});
    // Set before the wait, which lasts as long as the dialog is open: sendAll() runs meanwhile and
    // reads it to choose where a failure is shown.
    m_previewOpen = true;
    co_await dependency(m_dialogs).open(previewDialog,
                                        argument(QStringLiteral("flow"), QVariant::fromValue(this)));
    if (!self)
        co_return;
    m_previewOpen = false;
    // Closed with Escape while the rows were being sent: that is "Annuler" too.
    if (!current(generation))
        co_return;
    // Cancelling is left alone because sendAll() is already stopping and sets the stage itself;
    // after finished() the stage is Idle and nothing remains to do.
    if (m_stage == Stage::Sending)
        cancel();
    else if (m_stage == Stage::Previewing)
        setStage(Stage::Idle, {});
}

QCoro::Task<std::optional<Statement>> ImportFlow::readStatement(QString path, int generation) {
    const QPointer<ImportFlow> self(this);
    const auto opening = onWorker([path] { return openStatement(path); });
    OpenedStatement opened = outcomeOf(co_await opening);
    if (opened.statement || !self || !current(generation))
        co_return std::move(opened.statement);
    if (opened.format == StatementFormat::Qif) {
        const QVariant order = co_await dependency(m_dialogs).open(dateOrderDialog);
        if (!self || !current(generation) || !order.isValid()) {
            // run() returns silently on an empty result, so the stage must go back to Idle here,
            // or importFile() would refuse the next file.
            if (self && current(generation))
                setStage(Stage::Idle, {});
            co_return std::nullopt;
        }
        // An answer other than "month" means day first. The bytes already loaded are parsed, so
        // the file is not opened a second time.
        const QifDateOrder chosen =
            order.toString() == QLatin1String("month") ? QifDateOrder::MonthFirst : QifDateOrder::DayFirst;
        const QByteArray bytes = opened.bytes;
        const auto reading = onWorker([bytes, chosen] { return readQif(bytes, chosen); });
        co_return outcomeOf(co_await reading);
    }
    co_return co_await readCsvStatement(std::move(opened), generation);
}

QCoro::Task<std::optional<Statement>> ImportFlow::readCsvStatement(OpenedStatement opened, int generation) {
    const QPointer<ImportFlow> self(this);
    const QByteArray bytes = opened.bytes;
    // Starts as the detected layout and becomes the remembered one when that no longer reads the
    // file, so the mapping dialog opens on the last known choice.
    CsvLayout layout = opened.detected;
    if (m_prefs) {
        if (const std::optional<CsvLayout> remembered =
                ImportMemory::csvLayout(m_prefs->store(), opened.layoutKey)) {
            try {
                const CsvLayout chosen = *remembered;
                const auto reading = onWorker([bytes, chosen] { return readCsv(bytes, chosen); });
                co_return outcomeOf(co_await reading);
            } catch (const StatementError&) {
                // The bank changed what its columns hold: the user maps them again.
                layout = *remembered;
            }
        }
    }
    if (!self || !current(generation))
        co_return std::nullopt;
    // Kept until the next mapping: the dialog still reads it while it fades out.
    m_mapping = std::make_unique<CsvMapping>(csvHead(bytes), layout);
    // The unique_ptr owns the mapping; without this the QML engine could take ownership and delete
    // it a second time.
    QQmlEngine::setObjectOwnership(m_mapping.get(), QQmlEngine::CppOwnership);
    const QVariant confirmed = co_await dependency(m_dialogs).open(
        csvMappingDialog, argument(QStringLiteral("mapping"), QVariant::fromValue(m_mapping.get())));
    if (!self || !current(generation))
        co_return std::nullopt;
    if (!confirmed.toBool()) {
        setStage(Stage::Idle, {});
        co_return std::nullopt;
    }
    const CsvLayout chosen = m_mapping->layout();
    const auto reading = onWorker([bytes, chosen] { return readCsv(bytes, chosen); });
    const Statement statement = outcomeOf(co_await reading);
    // Saved only after readCsv() succeeded, so a layout that cannot read the file is not
    // remembered. A run overtaken meanwhile still saves it, since the user confirmed it.
    if (self && self->m_prefs) {
        try {
            ImportMemory::setCsvLayout(self->m_prefs->store(), opened.layoutKey, chosen);
        } catch (const PreferenceStore::Error& error) {
            qWarning("The CSV layout could not be saved: %s", error.what());
        }
    }
    co_return statement;
}

QCoro::Task<> ImportFlow::checkDuplicates(int generation) {
    const QPointer<ImportFlow> self(this);
    const QList<ImportRecord> records = m_preview.records();
    const qsizetype total = records.size();
    const int size = ImportsRepository::batchSize;
    setStage(Stage::Checking, QStringLiteral("Recherche des transactions déjà importées…"), 0);
    // Every part is asked at once (each task starts as it is made): the server answers them side by
    // side; they are read back in order.
    std::vector<QCoro::Task<QList<int>>> checks;
    for (qsizetype offset = 0; offset < total; offset += size)
        checks.push_back(dependency(m_imports).duplicates(records.mid(offset, size)));
    qsizetype offset = 0;
    for (QCoro::Task<QList<int>>& check : checks) {
        const QList<int> found = co_await check;
        if (!self || !current(generation))
            co_return;
        QList<int> rows;
        rows.reserve(found.size());
        // The indexes count from the start of their part: if parts held 500 rows, index 3 of the
        // second part would be row 503.
        for (const int index : found)
            rows.append(int(offset) + index);
        m_preview.markDuplicates(rows);
        offset += size;
        // The last part may be short, so the offset is capped: 1,200 rows in parts of 500 would
        // give 500, 1,000, then 1,200 rather than 1,500. `total` is above zero whenever this loop
        // runs.
        setStage(Stage::Checking, m_stageText, double(std::min(offset, total)) / double(total));
    }
}

void ImportFlow::send() {
    // At least one checked row is required: sendAll() reads *importId on success, and only a
    // stored batch sets it.
    if (m_stage != Stage::Previewing || m_preview.checkedCount() == 0 || !m_imports)
        return;
    m_error.clear();
    m_cancelRequested = false;
    detached(sendAll(m_generation), "sending an import");
}

QCoro::Task<> ImportFlow::sendAll(int generation) {
    const QPointer<ImportFlow> self(this);
    // The sending goes on to its end (stored, or undone) even when the screen goes meanwhile.
    const QPointer<ImportsRepository> imports = m_imports;
    const QPointer<QueryRegistry> queries = m_queries;
    const QString source = m_source;
    const QList<ImportRecord> records = m_preview.checkedRecords();
    const qsizetype total = records.size();
    std::optional<qint64> importId;
    qsizetype sent = 0;
    std::exception_ptr failure;
    const auto progressText = [total](qsizetype done) {
        return QStringLiteral("Envoi : %1 sur %2").arg(number(done), number(total));
    };
    setStage(Stage::Sending, progressText(0), 0);
    // The flag is read between batches, so a batch in flight is waited for and its import id is
    // known before the undo starts.
    while (sent < total && !(self && self->m_cancelRequested)) {
        try {
            const ImportProgress progress = co_await dependency(imports).sendBatch(
                source, importId, records.mid(sent, ImportsRepository::batchSize), CreateKey().forValues({}));
            importId = progress.id;
            // mid() stops at the end of the list and the count follows: in batches of 500, 1,200
            // rows would go as 500, 500 and 200.
            sent += std::min<qsizetype>(ImportsRepository::batchSize, total - sent);
        } catch (...) {
            // Kept for later because C++ forbids co_await inside a handler, and the undo below has
            // to wait.
            failure = std::current_exception();
            break;
        }
        if (self && current(generation) && !m_cancelRequested)
            setStage(Stage::Sending, progressText(sent), double(sent) / double(total));
    }
    if (sent == total && !failure) {
        if (queries) {
            queries->transactionSaved();
            queries->announceImported(*importId, int(total));
        }
        if (self && current(generation)) {
            // Idle comes before finished(): the preview then closes, and run() would take a stage
            // still at Sending for a cancellation.
            setStage(Stage::Idle, {});
            emit finished();
        }
        co_return;
    }
    // Cut short: what was stored goes as a whole.
    QString undoFailure;
    if (importId) {
        if (self && current(generation))
            setStage(Stage::Cancelling, QStringLiteral("Annulation de l'import…"));
        try {
            co_await undoImport(imports, queries, *importId);
        } catch (...) {
            undoFailure = failureShownText(std::current_exception());
        }
    }
    if (!self || !current(generation))
        co_return;
    if (!failure && undoFailure.isEmpty()) {
        setStage(Stage::Idle, {});
        emit finished();
        co_return;
    }
    m_error = failure ? QStringLiteral("L'import a échoué (%1).").arg(failureShownText(failure))
                      : QStringLiteral("L'annulation a échoué.");
    // `failure` is null here only when the user cancelled and the undo failed. This branch then
    // applies, so refusedByTheServer() does not get a null pointer, which std::rethrow_exception
    // forbids.
    if (!undoFailure.isEmpty())
        m_error += QStringLiteral(" Les transactions déjà envoyées n'ont pas pu être retirées (%1) : "
                                  "annulez l'import depuis l'historique.")
                       .arg(undoFailure);
    else if (importId || refusedByTheServer(failure))
        m_error += QStringLiteral(" Aucune transaction n'a été importée.");
    else
        m_error +=
            QStringLiteral(" Le serveur n'a pas confirmé l'envoi : si l'import figure dans l'historique, "
                           "annulez-le depuis là.");
    // Going back to Previewing lets send() be called again, and the stateChanged it emits also
    // publishes m_error.
    if (m_previewOpen) {
        setStage(Stage::Previewing, {});
        co_return;
    }
    // The preview was closed meanwhile: the screen tells it.
    fail(m_error);
}

void ImportFlow::cancel() {
    switch (m_stage) {
    case Stage::Idle:
    case Stage::Cancelling:
        return;
    case Stage::Sending:
        // The generation stays as it is: sendAll() must remain current to report how the undo
        // ended.
        m_cancelRequested = true;
        setStage(Stage::Cancelling, QStringLiteral("Annulation de l'import…"));
        return;
    case Stage::Reading:
    case Stage::Checking:
    case Stage::Previewing:
        // No row has been sent at these stages, so making the run stale is enough; it stops by
        // itself after its current wait.
        ++m_generation;
        setStage(Stage::Idle, {});
        return;
    }
}

void ImportFlow::setStage(Stage stage, const QString& text, double progress) {
    m_stage = stage;
    m_stageText = text;
    m_progress = progress;
    emit stateChanged();
}

void ImportFlow::fail(const QString& message) {
    // Idle comes first, so that a handler of failed() can start another import at once.
    setStage(Stage::Idle, {});
    emit failed(message);
}
