/*
 * Holds one chosen day and derives its texts and its place in the year list from it. The moves and
 * show() bring their result into the range, while choose() and chooseTyped() refuse what lies
 * outside. All of them end in setChosen(), which signals only a real change. The static functions
 * do the date arithmetic without touching the chosen day.
 */
#include "calendar_page.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {
// Fixed, so day and month names stay French whatever the system's language.
const QLocale french(QLocale::French, QLocale::France);
} // namespace

CalendarPage::CalendarPage(QObject* parent)
    : QObject(parent)
    , m_chosen(clamped(QDate::currentDate())) {}

QString CalendarPage::chosenText() const {
    return french.toString(m_chosen, QStringLiteral("dddd d MMMM yyyy"));
}

QString CalendarPage::monthText() const {
    return french.toString(m_chosen, QStringLiteral("MMMM yyyy"));
}

QString CalendarPage::isoText() const {
    return m_chosen.toString(Qt::ISODate);
}

QString CalendarPage::typedText() const {
    return m_chosen.toString(QStringLiteral("dd/MM/yyyy"));
}

QStringList CalendarPage::years() {
    QStringList all;
    // Both ends are included, 101 entries from 2000 to 2100. yearIndex() and showYearAt() rely on
    // the entry at index i being the first year plus i.
    for (int year = first().year(); year <= last().year(); ++year)
        all.append(QString::number(year));
    return all;
}

void CalendarPage::show(int year, int month, int day) {
    setChosen(clamped(QDate(year, month, day)));
}

void CalendarPage::moveDays(int days) {
    setChosen(clamped(m_chosen.addDays(days)));
}

void CalendarPage::moveMonths(int months) {
    setChosen(monthsLater(m_chosen, months));
}

void CalendarPage::showYear(int year) {
    setChosen(yearChanged(m_chosen, year));
}

bool CalendarPage::choose(int year, int month, int day) {
    const QDate date(year, month, day);
    // Comparing with the clamped day is the range test: 2 January 2100 clamps to 1 January 2100,
    // differs, and is refused.
    if (!date.isValid() || date != clamped(date))
        return false;
    setChosen(date);
    return true;
}

bool CalendarPage::chooseTyped(const QString& text) {
    const QDate date = parsed(text);
    return date.isValid() && choose(date.year(), date.month(), date.day());
}

QDate CalendarPage::clamped(QDate day) {
    // A day that does not exist falls back to the start of the range: show(2023, 2, 30) lands on 1
    // January 2000.
    if (!day.isValid())
        return first();
    return std::clamp(day, first(), last());
}

QDate CalendarPage::monthsLater(QDate day, int months) {
    // QDate::addMonths keeps the day where the month has it and takes the month's last day otherwise.
    return clamped(day.addMonths(months));
}

QDate CalendarPage::yearChanged(QDate day, int year) {
    // From 5 March 2024, year 2100 first gives 5 March 2100, which the clamp brings back to 1
    // January 2100.
    return clamped(day.addYears(year - day.year()));
}

QDate CalendarPage::parsed(const QString& text) {
    static const QRegularExpression dayFirst(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)"));
    static const QRegularExpression yearFirst(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})$)"));
    const QString trimmed = text.trimmed();
    // The patterns check only the shape: "31/02/2024" matches but makes an invalid QDate, which
    // chooseTyped() refuses. The groups are read backwards because QDate takes the year first.
    if (const auto match = dayFirst.match(trimmed); match.hasMatch())
        return {match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt()};
    if (const auto match = yearFirst.match(trimmed); match.hasMatch())
        return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
    return {};
}

void CalendarPage::setChosen(QDate day) {
    if (day == m_chosen)
        return;
    m_chosen = day;
    emit chosenChanged();
}
