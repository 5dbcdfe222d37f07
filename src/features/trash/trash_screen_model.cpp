/*
 * Lists the trash and restores or erases one row at a time. reload() reads every page and replaces
 * the rows in one go; restore() and erase() copy the chosen row, run a detached task and, on
 * success, emit done() and reload. m_loading guards the reading and m_busy the actions, while both
 * share m_error. Each task holds the model weakly and checks it after a wait before touching a
 * member.
 */
#include "trash_screen_model.h"

#include "async/detached.h"
#include "format/currency_formatter.h"
#include "trash_restore.h"
#include "ui/error_text.h"
#include "ui/form_base.h"

namespace {
// The French participle agrees with the noun: masculine for "Budget", feminine for "Transaction".
// The literals hold accents, hence fromUtf8().
QString participle(const TrashItem& item, const char* feminine, const char* masculine) {
    return QString::fromUtf8(item.kind == TrashItem::budgetKind ? masculine : feminine);
}
} // namespace

TrashScreenModel::TrashScreenModel(QObject* parent)
    : QObject(parent)
    , m_items(this) {}

void TrashScreenModel::setRepository(TrashRepository* repository) {
    if (repository == m_repository)
        return;
    m_repository = repository;
    emit dependenciesChanged();
}

void TrashScreenModel::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    emit dependenciesChanged();
}

void TrashScreenModel::setDialogs(DialogHost* dialogs) {
    if (dialogs == m_dialogs)
        return;
    m_dialogs = dialogs;
    emit dependenciesChanged();
}

void TrashScreenModel::setProfile(UserProfile* profile) {
    if (profile == m_profile)
        return;
    m_profile = profile;
    emit dependenciesChanged();
}

QString TrashScreenModel::detailsText(const TrashItem& item) const {
    return CurrencyFormatter::format(UserProfile::currencyOf(m_profile), item.amount) +
           QStringLiteral(" · ") + participle(item, "supprimée", "supprimé") + QStringLiteral(" le ") +
           item.deletedText;
}

// A call made while a read is under way is dropped, not queued.
void TrashScreenModel::reload() {
    if (m_loading)
        return;
    detached(readAll(), "reading the trash");
}

QCoro::Task<> TrashScreenModel::readAll() {
    const QPointer<TrashScreenModel> self(this);
    // QCoro starts a task at once, so this is set before reload() returns and its guard holds from
    // then on.
    m_loading = true;
    m_error.clear();
    emit stateChanged();
    QList<TrashItem> all;
    QString failure;
    try {
        QString before;
        do {
            const TrashPage page = co_await dependency(m_repository).page(before);
            if (!self)
                co_return;
            // Gathered locally and handed to the model after the last page, so a failure on a
            // later page leaves the rows shown as they were.
            all += page.items;
            before = page.next;
        } while (!before.isEmpty());
    } catch (...) {
        failure = QStringLiteral("Erreur: ") + errorText(std::current_exception());
    }
    // Needed after the catch too: a failure can also arrive once the model has gone.
    if (!self)
        co_return;
    if (failure.isEmpty())
        m_items.setRecords(all);
    m_error = failure;
    m_loading = false;
    emit stateChanged();
}

// Gives a copy, because the rows may be replaced while the task that uses it waits. Nothing is
// returned while another action runs or when the row is out of range.
std::optional<TrashItem> TrashScreenModel::idleItem(int row) const {
    if (m_busy || row < 0 || row >= m_items.rowCount())
        return std::nullopt;
    return m_items.records().at(row);
}

// Replaces the error at every call, so starting an action also clears the message of the last one.
void TrashScreenModel::setBusy(bool busy, const QString& error) {
    m_busy = busy;
    m_error = error;
    emit stateChanged();
}

void TrashScreenModel::restore(int row) {
    if (const std::optional<TrashItem> item = idleItem(row))
        detached(restoreItem(*item), "restoring from the trash");
}

void TrashScreenModel::erase(int row) {
    if (const std::optional<TrashItem> item = idleItem(row))
        detached(eraseItem(*item), "erasing from the trash");
}

QCoro::Task<> TrashScreenModel::restoreItem(TrashItem item) {
    const QPointer<TrashScreenModel> self(this);
    setBusy(true);
    QString failure;
    try {
        co_await restoreFromTrash(m_repository, m_queries, item.kind, item.id);
    } catch (...) {
        failure = trashFailureText(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false, failure);
    // After a failure the list is not read again, as a reload would clear the error just shown.
    if (!failure.isEmpty())
        co_return;
    // For a budget named Loisirs this gives "Budget « Loisirs » restauré".
    emit done(item.title() + QLatin1Char(' ') + participle(item, "restaurée", "restauré"));
    reload();
}

QCoro::Task<> TrashScreenModel::eraseItem(TrashItem item) {
    const QPointer<TrashScreenModel> self(this);
    // Set before the question is asked, so no other row can be restored or erased while the dialog
    // is open.
    setBusy(true);
    QString failure;
    try {
        const bool confirmed = co_await dependency(m_dialogs).confirm(
            QStringLiteral("Supprimer définitivement ?"),
            QStringLiteral("La corbeille ne pourra plus rendre ") + item.title() + QLatin1Char('.'),
            QStringLiteral("Supprimer définitivement"), DialogHost::Tone::Destructive);
        // Checked between the two waits, since the erasure reads m_repository from the model.
        if (!self)
            co_return;
        // Declining is no failure: the model becomes idle without an error, and nothing is sent or
        // read again.
        if (!confirmed) {
            setBusy(false);
            co_return;
        }
        co_await dependency(m_repository).erase(item.kind, item.id);
    } catch (...) {
        failure = trashFailureText(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false, failure);
    if (!failure.isEmpty())
        co_return;
    emit done(item.title() + QLatin1Char(' ') +
              participle(item, "supprimée définitivement", "supprimé définitivement"));
    // The row leaves the list through this new read; it is not removed locally.
    reload();
}
