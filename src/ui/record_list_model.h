#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>

// A list of records shown by a virtualised view. setRecords() brings the rows to a new list with the
// smallest row changes it finds (rows matched by key: removed, inserted, moved, or updated in
// place), so a refetch that adds one record adds one row, and the view keeps its delegates and its
// scroll position. A row's record is its "record" role; subclasses give the key. A table is shown
// as a list whose row delegate lays out the columns, so one row is one record.
template <typename Record> class RecordListModel : public QAbstractListModel {
public:
    enum Role { RecordRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    const QList<Record>& records() const { return m_records; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != RecordRole)
            return {};
        return QVariant::fromValue(m_records.at(index.row()));
    }

    QHash<int, QByteArray> roleNames() const override { return {{RecordRole, "record"}}; }

    void setRecords(const QList<Record>& next) {
        removeVanished(next);
        QSet<QString> present;
        for (const Record& record : std::as_const(m_records))
            present.insert(keyOf(record));
        int row = 0;
        while (row < next.size()) {
            const QString key = keyOf(next.at(row));
            if (row < m_records.size() && keyOf(m_records.at(row)) == key) {
                update(row, next.at(row));
                ++row;
                continue;
            }
            const int from = present.contains(key) ? find(key, row + 1) : -1;
            if (from >= 0) {
                this->beginMoveRows({}, from, from, {}, row);
                m_records.move(from, row);
                this->endMoveRows();
                update(row, next.at(row));
                ++row;
                continue;
            }
            // A run of records the list does not hold yet goes in with one insertion.
            int end = row + 1;
            while (end < next.size() && !present.contains(keyOf(next.at(end))))
                ++end;
            // One shift of the rows below for the whole run, not one per record.
            this->beginInsertRows({}, row, end - 1);
            m_records.insert(row, end - row, next.at(row));
            std::copy(next.cbegin() + row + 1, next.cbegin() + end, m_records.begin() + row + 1);
            this->endInsertRows();
            row = end;
        }
        // Left over only when the new list repeats a key the old one held.
        if (m_records.size() > next.size()) {
            this->beginRemoveRows({}, int(next.size()), int(m_records.size()) - 1);
            m_records.resize(next.size());
            this->endRemoveRows();
        }
    }

protected:
    virtual QString keyOf(const Record& record) const = 0;

private:
    void removeVanished(const QList<Record>& next) {
        QSet<QString> kept;
        for (const Record& record : next)
            kept.insert(keyOf(record));
        for (int last = int(m_records.size()) - 1; last >= 0;) {
            if (kept.contains(keyOf(m_records.at(last)))) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !kept.contains(keyOf(m_records.at(first - 1))))
                --first;
            this->beginRemoveRows({}, first, last);
            m_records.remove(first, last - first + 1);
            this->endRemoveRows();
            last = first - 1;
        }
    }

    int find(const QString& key, int from) const {
        for (int i = from; i < m_records.size(); ++i) {
            if (keyOf(m_records.at(i)) == key)
                return i;
        }
        return -1;
    }

    void update(int row, const Record& record) {
        if (m_records.at(row) == record)
            return;
        m_records[row] = record;
        emit this->dataChanged(this->index(row), this->index(row));
    }

    QList<Record> m_records;
};
