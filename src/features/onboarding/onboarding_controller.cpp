/*
 * Turns the view's scroll position into a current page, and requests to move into signals. Control
 * runs in a loop: next(), goTo() or the timer leads to moveRequested, the view moves, then reports
 * back through setPosition() and setMoving(). Nothing here changes the page directly, so
 * currentPage() follows only what was reported.
 */
#include "onboarding_controller.h"

#include "onboarding_pages.h"
#include "prefs/prefs_holder.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcOnboarding, "mivora.onboarding")

OnboardingController::OnboardingController(QObject* parent)
    : QObject(parent) {
    m_autoAdvance.setInterval(3000);
    connect(&m_autoAdvance, &QTimer::timeout, this, &OnboardingController::advance);
    m_autoAdvance.start();
}

void OnboardingController::setPrimaryColor(const QColor& colour) {
    m_primaryColor = colour;
    emit pagesChanged();
}

QVariantList OnboardingController::pages() const {
    return OnboardingPages::all(m_primaryColor);
}

void OnboardingController::setPosition(qreal position) {
    // qFuzzyCompare is unreliable when a value is 0, the first page's position, so both sides are
    // shifted by one.
    if (qFuzzyCompare(position + 1, m_position + 1))
        return;
    m_position = position;
    emit currentPageChanged();
}

int OnboardingController::currentPage() const {
    // Position 1.4 gives page 1 and 1.5 gives page 2; an overshoot to 3.6 rounds to 4 and is
    // clamped to 3.
    return std::clamp(static_cast<int>(std::lround(m_position)), 0, pageCount() - 1);
}

void OnboardingController::setMoving(bool moving) {
    if (moving == m_moving)
        return;
    m_moving = moving;
    emit movingChanged();
}

void OnboardingController::setAutoAdvanceInterval(int milliseconds) {
    m_autoAdvance.setInterval(milliseconds);
    emit autoAdvanceIntervalChanged();
}

void OnboardingController::next() {
    if (!m_moving)
        goTo(currentPage() + 1);
}

void OnboardingController::goTo(int page) {
    emit moveRequested(std::clamp(page, 0, pageCount() - 1));
}

void OnboardingController::setPrefs(PrefsHolder* prefs) {
    if (prefs == m_prefs)
        return;
    m_prefs = prefs;
    emit prefsChanged();
}

void OnboardingController::finish() {
    if (!m_prefs)
        return;
    try {
        m_prefs->setOnboardingSeen();
    } catch (const std::exception& error) {
        // The introduction stays on screen; the user can try again.
        qCWarning(lcOnboarding) << "The introduction could not be marked as seen:" << error.what();
    }
}

// Runs every interval while the introduction is shown and the last page is not reached; it never wraps.
void OnboardingController::advance() {
    const int last = pageCount() - 1;
    if (currentPage() >= last) {
        m_autoAdvance.stop();
        return;
    }
    // This tick is dropped, not queued; the next timeout tries again.
    if (m_moving)
        return;
    goTo(currentPage() + 1);
    // While the move is pending the position still gives the old page: on page 2, page 3 was just
    // requested, so no further tick is needed.
    if (currentPage() + 1 == last)
        m_autoAdvance.stop();
}
