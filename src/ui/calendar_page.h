#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The date picker's arithmetic: one chosen day between 1 January 2000 and 1 January 2100, moved by
// days, months or years (a month step keeps the day, clamped to the length of the month), chosen
// from the grid, the year list or a typed date. QML only lays out what it gives.
class CalendarPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int year READ year NOTIFY chosenChanged)
    // 1 to 12.
    Q_PROPERTY(int month READ month NOTIFY chosenChanged)
    Q_PROPERTY(int day READ day NOTIFY chosenChanged)
    // "mardi 5 mars 2024".
    Q_PROPERTY(QString chosenText READ chosenText NOTIFY chosenChanged)
    // "mars 2024".
    Q_PROPERTY(QString monthText READ monthText NOTIFY chosenChanged)
    // "2024-03-05".
    Q_PROPERTY(QString isoText READ isoText NOTIFY chosenChanged)
    // "05/03/2024", the form a date is typed in.
    Q_PROPERTY(QString typedText READ typedText NOTIFY chosenChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY chosenChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY chosenChanged)
    // Every year of the range, oldest first, and the chosen one's place among them.
    Q_PROPERTY(QStringList years READ years CONSTANT)
    Q_PROPERTY(int yearIndex READ yearIndex NOTIFY chosenChanged)

public:
    static QDate first() { return {2000, 1, 1}; }
    static QDate last() { return {2100, 1, 1}; }

    explicit CalendarPage(QObject* parent = nullptr);

    QDate chosen() const { return m_chosen; }
    int year() const { return m_chosen.year(); }
    int month() const { return m_chosen.month(); }
    int day() const { return m_chosen.day(); }
    QString chosenText() const;
    QString monthText() const;
    QString isoText() const;
    QString typedText() const;
    bool canGoBack() const { return m_chosen > first(); }
    bool canGoForward() const { return m_chosen < last(); }
    static QStringList years();
    int yearIndex() const { return m_chosen.year() - first().year(); }

    // Starts on the given day, brought into the range.
    Q_INVOKABLE void show(int year, int month, int day);
    Q_INVOKABLE void moveDays(int days);
    Q_INVOKABLE void moveMonths(int months);
    // The same month and day in another year, the day clamped (29 February in 2023 gives the 28th).
    Q_INVOKABLE void showYear(int year);
    // The same for the year at `index` of years(), as the year list hands it.
    Q_INVOKABLE void showYearAt(int index) { showYear(first().year() + index); }
    // A day of the grid; false, and nothing changes, outside the range.
    Q_INVOKABLE bool choose(int year, int month, int day);
    // "05/03/2024", "5/3/2024" or "2024-03-05"; false, and nothing changes, for any other text or a
    // day outside the range.
    Q_INVOKABLE bool chooseTyped(const QString& text);

    // The arithmetic itself, for any day.
    static QDate clamped(QDate day);
    static QDate monthsLater(QDate day, int months);
    static QDate yearChanged(QDate day, int year);
    static QDate parsed(const QString& text);

signals:
    void chosenChanged();

private:
    void setChosen(QDate day);

    QDate m_chosen;
};
