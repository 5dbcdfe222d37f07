#pragma once

#include "expense_slices.h"
#include "features/auth/user_profile.h"
#include "query/query_registry.h"
#include "query/query_watch.h"
#include "json/iso_date_time.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The dashboard's ring: the expenses of the current local month by category, one row per slice,
// and the highlighted slice.
class ExpenseRingModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)

    // "Dépenses par catégorie — décembre 2026".
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // "Erreur: " and the failure; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // How many slices the ring has.
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    // The month's expenses have loaded and there are none.
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    // The highlighted slice; -1 for none.
    Q_PROPERTY(int touchedIndex READ touchedIndex WRITE setTouchedIndex NOTIFY touchedIndexChanged)

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        // The slice's share of the month's expenses, 0 to 1.
        RatioRole,
        PercentTextRole,
        ValueTextRole,
        // The index of the slice's fill in the theme's chart palette.
        ColourIndexRole,
        // Degrees, clockwise from three o'clock, as Qt Quick Shapes draw them.
        StartAngleRole,
        SweepAngleRole,
        AccessibleNameRole,
    };
    using Clock = std::function<IsoDateTime()>;

    explicit ExpenseRingModel(QObject* parent = nullptr);

    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    // The local clock the title's month is read on.
    void setClock(Clock clock);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_slices.size()); }
    QString title() const;
    bool loading() const;
    QString error() const;
    bool empty() const;
    const QList<ChartData>& slices() const { return m_slices; }
    int touchedIndex() const { return m_touchedIndex; }
    void setTouchedIndex(int index);

    // Highlights the slice under a pointer at (x, y) from the centre of a ring of these radii (see
    // ExpenseSlices::Radii); -1 when there is none.
    Q_INVOKABLE void pointAt(qreal x, qreal y, qreal hole, qreal outer, qreal highlightedOuter);
    // The next or previous slice, wrapping; from no highlight, the first or the last.
    Q_INVOKABLE void highlightNext(int step);
    // Where the slice's label sits: `radius` from the ring's centre, at the slice's middle angle.
    Q_INVOKABLE QPointF labelPoint(int index, qreal radius) const;

signals:
    void dependenciesChanged();
    void stateChanged();
    void touchedIndexChanged();

private:
    CategoryTotalsQuery* expenses() const;
    void rebuild();

    QPointer<UserProfile> m_profile;
    QPointer<QueryRegistry> m_queries;
    Clock m_clock;
    QueryWatch m_expensesWatch;
    QList<ChartData> m_slices;
    int m_touchedIndex = -1;
};
