/*
 * Starts the desktop app: it fixes the identity, locale, style and renderer, reads the command
 * line, loads the environment, then builds the Providers and loads the QML root. The order
 * matters, because the style and graphics API must be settled before any QML window exists. An
 * environment that cannot be loaded ends in a separate error screen and exit code 1.
 */
#include "app/first_frame_probe.h"
#include "app/providers.h"
#include "env/dot_env.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

namespace {
// Qt's own French texts for its standard components; English is the untranslated source.
void installQtTranslations(QGuiApplication& app) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")}) {
        // Parented to the app because an installed translator must outlive this function; one that
        // finds no catalogue is deleted at once.
        auto* translator = new QTranslator(&app);
        if (translator->load(QLocale(), catalogue, QStringLiteral("_"), folder))
            app.installTranslator(translator);
        else
            delete translator;
    }
}

// Uses an engine of its own, since it runs before main builds the Providers and the main engine.
// Returns 1 whether or not the screen could be shown.
int showStartupError(QGuiApplication& app, const QString& message) {
    std::fprintf(stderr, "Mivora cannot start: %s\n", qPrintable(message));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("message"), message}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Mivora/qml/StartupError.qml")));
    // Without a root object there is no window to close, so the event loop would never end.
    if (!engine.rootObjects().isEmpty())
        app.exec();
    return 1;
}
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Mivora"));
    QGuiApplication::setApplicationName(QStringLiteral("Mivora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Mivora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("mivora"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mivora.png")));
    // Must come before installQtTranslations, whose QLocale() picks up this default.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    installQtTranslations(app);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The software scene graph starts faster and in less memory than OpenGL on machines without a GPU,
    // and draws everything the screens use; QT_QUICK_BACKEND still chooses another one.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QCommandLineParser arguments;
    arguments.addHelpOption();
    const QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Opens LOCATION after start-up, for example \"/transactions/add?type=income\"."),
        QStringLiteral("LOCATION"));
    arguments.addOption(open);
    // Exits the process itself on --help or an unknown option, so nothing below runs then.
    arguments.process(app);

    try {
        DotEnv::load(QStringLiteral(":/.env"));
    } catch (const DotEnv::Error& error) {
        return showStartupError(app, error.message());
    }

    // Declared before the engine and so destroyed after it: QML objects still alive at shutdown
    // can reach the instance.
    Providers providers(std::make_unique<PreferenceStore>());
    Providers::setInstance(&providers);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Queued because load() runs before app.exec(), and an exit() called before the loop starts
    // has no effect.
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    FirstFrameProbe::attachIfRequested(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Mivora/qml/Main.qml")));
    // The redirect decides where the user may go.
    if (arguments.isSet(open))
        providers.open(arguments.value(open));
    return app.exec();
}
