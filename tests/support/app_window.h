#pragma once

#include "app/providers.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>

// The application's real root QML, started on a fresh preference file in a private folder, as the
// app starts it. Tests find items by objectName among the ones on screen.
class AppWindow {
public:
    // `envText` becomes the packaged environment file.
    explicit AppWindow(const QByteArray& envText = "API_BASE_URL=http://127.0.0.1:9\n");
    ~AppWindow();

    // An app whose backend is `backendUrl` and whose introduction was already seen; not loaded yet.
    static std::unique_ptr<AppWindow> pastIntroduction(const QString& backendUrl,
                                                       const QByteArray& extraEnv = {});

    Providers& providers() { return *m_providers; }
    AppRouter& router() { return *m_providers->router(); }
    QQuickWindow* window() const { return m_window; }
    QString prefsPath() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }

    // Loads Main.qml; call after preparing the preferences if the first screen matters.
    void load();

    // The visible item with this objectName, or null.
    QQuickItem* visibleItem(const QString& objectName) const;
    // Any object with this objectName, shown or not.
    QObject* object(const QString& objectName) const;

    // Waits until the theme switch has finished, then writes <build>/screenshots/<name>.png: the
    // window, or the part of it in `area`.
    void screenshot(const QString& name, const QRect& area = {}) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Providers> m_providers;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
};
