#pragma once

#include "prefs/prefs_holder.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The introduction's rules: which page is current, where Next, a dot and the automatic advance lead,
// and how the introduction ends. The view animates the moves it is asked for and reports its position.
class OnboardingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PrefsHolder* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged REQUIRED)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY pagesChanged)
    Q_PROPERTY(QVariantList pages READ pages NOTIFY pagesChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    // The view's scroll position in pages; the current page is its rounded value.
    Q_PROPERTY(qreal position READ position WRITE setPosition NOTIFY currentPageChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool lastPage READ lastPage NOTIFY currentPageChanged)
    // True while the view animates a move.
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged)
    Q_PROPERTY(int autoAdvanceInterval READ autoAdvanceInterval WRITE setAutoAdvanceInterval NOTIFY
                   autoAdvanceIntervalChanged)

public:
    explicit OnboardingController(QObject* parent = nullptr);

    PrefsHolder* prefs() const { return m_prefs; }
    void setPrefs(PrefsHolder* prefs);
    QColor primaryColor() const { return m_primaryColor; }
    void setPrimaryColor(const QColor& colour);
    QVariantList pages() const;
    static int pageCount() { return 4; }

    qreal position() const { return m_position; }
    void setPosition(qreal position);
    int currentPage() const;
    bool lastPage() const { return currentPage() == pageCount() - 1; }

    bool moving() const { return m_moving; }
    void setMoving(bool moving);

    int autoAdvanceInterval() const { return m_autoAdvance.interval(); }
    void setAutoAdvanceInterval(int milliseconds);

    // Next: the following page, unless a move is under way.
    Q_INVOKABLE void next();
    // A dot: that page, clamped to the pages.
    Q_INVOKABLE void goTo(int page);
    // Skip or Done: marks the introduction as seen; the router then leaves it.
    Q_INVOKABLE void finish();

signals:
    void prefsChanged();
    void pagesChanged();
    void currentPageChanged();
    void movingChanged();
    void autoAdvanceIntervalChanged();
    // The view animates to `page` over 350 ms.
    void moveRequested(int page);

private:
    void advance();

    QPointer<PrefsHolder> m_prefs;
    QColor m_primaryColor;
    qreal m_position = 0;
    bool m_moving = false;
    QTimer m_autoAdvance;
};
