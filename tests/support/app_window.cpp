#include "app_window.h"

#include "test_files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

AppWindow::AppWindow(const QByteArray& envText) {
    loadEnvText(m_dir, envText);
    m_providers = std::make_unique<Providers>(std::make_unique<PreferenceStore>(prefsPath()));
    Providers::setInstance(m_providers.get());
}

AppWindow::~AppWindow() {
    m_engine.reset();
    Providers::setInstance(nullptr);
}

void AppWindow::load() {
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Mivora/qml/Main.qml")));
    if (m_engine->rootObjects().isEmpty())
        qFatal("Main.qml did not load");
    m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
    if (!QTest::qWaitForWindowExposed(m_window))
        qFatal("the window was not exposed");
}

QQuickItem* AppWindow::visibleItem(const QString& objectName) const {
    const auto items = m_window->contentItem()->findChildren<QQuickItem*>(objectName);
    for (QQuickItem* item : items) {
        if (item->isVisible())
            return item;
    }
    // Popups live in the window's overlay, outside the content item.
    const auto all = m_window->findChildren<QQuickItem*>(objectName);
    for (QQuickItem* item : all) {
        if (item->isVisible())
            return item;
    }
    return nullptr;
}

QObject* AppWindow::object(const QString& objectName) const {
    return m_window->findChild<QObject*>(objectName);
}

void AppWindow::screenshot(const QString& name) const {
    const QColor background = m_providers->theme()->current().background;
    if (!QTest::qWaitFor([&] { return m_window->color() == background; }))
        qWarning("the theme switch did not finish before the screenshot %s", qPrintable(name));
    // The items that follow the same 200 ms switch finish with the window; draw one more frame for them.
    QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
    m_window->update();
    frame.wait(1000);
    const QString folder = QStringLiteral(MIVORA_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QImage image = m_window->grabWindow();
    if (!image.save(QDir(folder).filePath(name + QStringLiteral(".png"))))
        qWarning("cannot write the screenshot %s", qPrintable(name));
}
