/*
 * Keeps the open dialogs as rows of a list model and hands each result to whoever waits for it.
 * show() appends a row; open() also attaches a DialogEnd to it and suspends until finish() emits
 * the result there. finish() marks the row ended at once but removes it later, so the code must
 * tell an ended row from an open one. Rows are found by request number because their indexes shift
 * as others go.
 */
#include "dialog_host.h"

#include <QCoroSignal>
#include <QTimer>
#include <algorithm>

DialogHost::~DialogHost() {
    // Set before any waiter resumes: one that reacts by opening another dialog gets 0 or an empty
    // result instead of a new row.
    m_closing = true;
    const QList<Entry> entries = m_entries;
    for (const Entry& entry : entries) {
        // An ended dialog has already given its result, and one opened by show() alone has no
        // waiter.
        if (entry.ended || !entry.end)
            continue;
        emit entry.end->ended({});
    }
}

int DialogHost::show(const QUrl& component, const QVariantMap& arguments) {
    if (m_closing)
        return 0;
    // Numbers start at 1, so the 0 returned while closing never names a dialog.
    const int request = ++m_lastRequest;
    beginInsertRows({}, int(m_entries.size()), int(m_entries.size()));
    m_entries.append({request, component, arguments, false, {}});
    endInsertRows();
    return request;
}

// The parameters are taken by value because they must live in the coroutine's frame. The task
// starts at once, so the row exists when the call returns.
QCoro::Task<QVariant> DialogHost::open(QUrl component, QVariantMap arguments) {
    if (m_closing)
        co_return QVariant();
    const auto end = std::make_shared<DialogEnd>();
    const int request = show(component, arguments);
    m_entries[rowOf(request)].end = end;
    const QVariant result = co_await qCoro(end.get(), &DialogEnd::ended);
    co_return result;
}

QCoro::Task<bool> DialogHost::confirm(QString title, QString text, QString confirmLabel, Tone tone) {
    QVariantMap arguments;
    arguments.insert(QStringLiteral("title"), title);
    arguments.insert(QStringLiteral("text"), text);
    arguments.insert(QStringLiteral("confirmLabel"), confirmLabel);
    arguments.insert(QStringLiteral("destructive"), tone == Tone::Destructive);
    const QVariant answer = co_await open(confirmDialog, arguments);
    // The type is tested because toBool() would also accept other values, such as a non-empty
    // string; an invalid result counts as no.
    co_return answer.typeId() == QMetaType::Bool&& answer.toBool();
}

void DialogHost::finish(int request, const QVariant& result) {
    const qsizetype row = rowOf(request);
    if (m_closing || row < 0 || m_entries.at(row).ended)
        return;
    // Marked before the signals go out, so a handler that calls finish() or close() for the same
    // request is ignored.
    m_entries[row].ended = true;
    // Held by its own pointer, as the handlers called below may change the list.
    const std::shared_ptr<DialogEnd> end = m_entries.at(row).end;
    // The row's dialog may be the one reporting, from inside its own signal handler: its row goes
    // once that handler has returned.
    QTimer::singleShot(0, this, [this, request] {
        // Looked up again because rows below may have gone since finish() ran, which would make
        // the earlier index wrong.
        const qsizetype ended = rowOf(request);
        beginRemoveRows({}, int(ended), int(ended));
        m_entries.removeAt(ended);
        endRemoveRows();
    });
    emit finished(request, result);
    if (end)
        emit end->ended(result);
}

void DialogHost::dismiss(int request, bool modified) {
    // Only the dialog on top is dismissed: a press that ends a dialog above it is not its own. A dialog
    // above that has ended no longer counts, though its row stays until the current event is handled.
    const qsizetype row = rowOf(request);
    // With requests 1, 2 and 3 open and 3 already ended, dismissing 2 goes ahead while dismissing
    // 1 is ignored. isOpen() is tested first, so the scan never starts from a row of -1.
    if (!isOpen(request) || std::any_of(m_entries.cbegin() + row + 1, m_entries.cend(),
                                        [](const Entry& entry) { return !entry.ended; }))
        return;
    if (modified)
        askToDiscard(request);
    else
        close(request);
}

QCoro::Task<> DialogHost::askToDiscard(int request) {
    // The host may be gone when the answer comes. The question is itself a row above `request`, so
    // further dismissals of that dialog are ignored until it is answered.
    const QPointer<DialogHost> self(this);
    const bool discard = co_await confirm(QStringLiteral("Abandonner les modifications ?"),
                                          QStringLiteral("Ce que vous avez saisi sera perdu."),
                                          QStringLiteral("Abandonner"), Tone::Destructive);
    if (self && discard)
        self->close(request);
}

bool DialogHost::isOpen(int request) const {
    const qsizetype row = rowOf(request);
    return row >= 0 && !m_entries.at(row).ended;
}

qsizetype DialogHost::rowOf(int request) const {
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).request == request)
            return row;
    }
    return -1;
}

int DialogHost::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant DialogHost::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Entry& entry = m_entries.at(index.row());
    switch (role) {
    case RequestRole:
        return entry.request;
    case ComponentRole:
        return entry.component;
    case ArgumentsRole:
        return entry.arguments;
    default:
        return {};
    }
}

QHash<int, QByteArray> DialogHost::roleNames() const {
    // Delegates see the arguments under the name "properties", unlike the role's name here.
    return {{RequestRole, "request"}, {ComponentRole, "component"}, {ArgumentsRole, "properties"}};
}
