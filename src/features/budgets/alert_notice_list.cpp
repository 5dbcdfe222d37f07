/*
 * Keeps the notices in a flat list model, appending at the end and removing by id. Each change is
 * wrapped in the model's begin and end calls so that attached views stay in step. Callers hold ids
 * rather than rows, because rows shift when an earlier notice is dismissed.
 */
#include "alert_notice_list.h"

int AlertNoticeList::add(const QString& message) {
    beginInsertRows({}, int(m_notices.size()), int(m_notices.size()));
    // Ids start at 1 and are not reused: after notice 3 is dismissed, the next one is 4, so a late
    // dismiss(3) cannot remove it.
    m_notices.append({++m_lastId, message});
    endInsertRows();
    return m_lastId;
}

void AlertNoticeList::dismiss(int noticeId) {
    for (qsizetype row = 0; row < m_notices.size(); ++row) {
        if (m_notices.at(row).id != noticeId)
            continue;
        // The row must be announced while the notice is still in the list.
        beginRemoveRows({}, int(row), int(row));
        m_notices.removeAt(row);
        endRemoveRows();
        return;
    }
}

QStringList AlertNoticeList::messages() const {
    QStringList messages;
    for (const Notice& notice : m_notices)
        messages.append(notice.message);
    return messages;
}

int AlertNoticeList::rowCount(const QModelIndex& parent) const {
    // A valid parent is a notice, and notices have no children.
    return parent.isValid() ? 0 : int(m_notices.size());
}

QVariant AlertNoticeList::data(const QModelIndex& index, int role) const {
    // Also rejects rows out of range and indexes of another model, so the at() below stays within
    // the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Notice& notice = m_notices.at(index.row());
    switch (role) {
    case NoticeIdRole:
        return notice.id;
    case MessageRole:
        return notice.message;
    default:
        return {};
    }
}

QHash<int, QByteArray> AlertNoticeList::roleNames() const {
    return {{NoticeIdRole, "noticeId"}, {MessageRole, "message"}};
}
