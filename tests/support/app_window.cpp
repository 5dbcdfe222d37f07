#include "app_window.h"

#include "test_files.h"

#include <QDir>
#include <QQuickStyle>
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
    // As the app does; Qt accepts the style once per process, before the first engine loads.
    if (QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Mivora/qml/Main.qml")));
    if (m_engine->rootObjects().isEmpty())
        qFatal("Main.qml did not load");
    m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
    if (!QTest::qWaitForWindowExposed(m_window))
        qFatal("the window was not exposed");
}

namespace {
// Items made by views (Repeater, Loader) need not be QObject children of their parent item, so the
// search walks the visual tree, and looks at the QObject children of each item for non-visual objects.
QObject* findIn(QQuickItem* item, const QString& objectName, bool visibleOnly) {
    if (visibleOnly && !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    if (!visibleOnly) {
        if (auto* child = item->findChild<QObject*>(objectName, Qt::FindDirectChildrenOnly))
            return child;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QObject* found = findIn(child, objectName, visibleOnly))
            return found;
    }
    return nullptr;
}
} // namespace

QQuickItem* AppWindow::visibleItem(const QString& objectName) const {
    // The window's root item holds the pages and the overlay where popups live.
    return qobject_cast<QQuickItem*>(findIn(m_window->contentItem(), objectName, true));
}

QObject* AppWindow::object(const QString& objectName) const {
    return findIn(m_window->contentItem(), objectName, false);
}

void AppWindow::screenshot(const QString& name, const QRect& area) const {
    const QColor background = m_providers->theme()->current().background;
    if (!QTest::qWaitFor([&] { return m_window->color() == background; }))
        qWarning("the theme switch did not finish before the screenshot %s", qPrintable(name));
    // A popup that is opening fades and grows in: wait until every one shown on the overlay is whole.
    const auto popupsSettled = [this] {
        for (QQuickItem* layer : m_window->contentItem()->childItems()) {
            if (!layer->inherits("QQuickOverlay"))
                continue;
            for (QQuickItem* popup : layer->childItems()) {
                if (popup->isVisible() && (popup->opacity() < 1.0 || popup->scale() < 1.0))
                    return false;
            }
        }
        return true;
    };
    if (!QTest::qWaitFor(popupsSettled))
        qWarning("a popup was still opening at the screenshot %s", qPrintable(name));
    // The items that follow the same 200 ms switch finish with the window; draw one more frame for them.
    QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
    m_window->update();
    frame.wait(1000);
    const QString folder = QStringLiteral(MIVORA_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QImage window = m_window->grabWindow();
    const QImage image = area.isNull() ? window : window.copy(area);
    if (!image.save(QDir(folder).filePath(name + QStringLiteral(".png"))))
        qWarning("cannot write the screenshot %s", qPrintable(name));
}

std::unique_ptr<AppWindow> AppWindow::pastIntroduction(const QString& backendUrl,
                                                       const QByteArray& extraEnv) {
    auto app = std::make_unique<AppWindow>("API_BASE_URL=" + backendUrl.toUtf8() + "\n" + extraEnv);
    app->providers().prefs()->setOnboardingSeen();
    return app;
}
