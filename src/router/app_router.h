#pragma once

#include "router_pages.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class PrefsHolder;

// Decides which screens the window shows. Every navigation passes through the redirect, which reads
// whether the introduction was seen and whether a user is signed in; a change of either re-runs it at
// the current location.
class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(QAbstractItemModel* pages READ pages CONSTANT)
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    // The screen and properties of the dialog on top of the stack; an empty address when none is open.
    Q_PROPERTY(QUrl dialogScreen READ dialogScreen NOTIFY locationChanged)
    Q_PROPERTY(QVariantMap dialogArguments READ dialogArguments NOTIFY locationChanged)

public:
    explicit AppRouter(PrefsHolder& prefs, QObject* parent = nullptr);

    QAbstractItemModel* pages() { return &m_pages; }
    // The location on top of the stack.
    QString location() const { return m_pages.locations().constLast(); }
    QUrl dialogScreen() const;
    QVariantMap dialogArguments() const;

    // Replaces the current location and its stack. A dialog location opens over the current screen.
    Q_INVOKABLE void go(const QString& location);
    // Opens a location above the current screen, so that pop returns to it.
    Q_INVOKABLE void push(const QString& location);
    // Closes the top screen or dialog; the bottom screen stays.
    Q_INVOKABLE void pop();

    // The main frame's navigation: the highlighted item for a location, and going to an item.
    Q_INVOKABLE int sectionIndex(const QString& location) const;
    Q_INVOKABLE void goToSection(int index);

    bool isAuthenticated() const { return m_authenticated; }

public slots:
    // Fed by the auth state on every change of it. A sign-in lands on `landing` when one is given,
    // instead of the home screen.
    void setAuthenticated(bool authenticated, const QString& landing = {});

signals:
    void locationChanged();

private:
    QString resolve(const QString& location) const;
    void refresh();
    void setLocations(const QStringList& locations);

    PrefsHolder& m_prefs;
    RouterPages m_pages;
    bool m_authenticated = false;
};
