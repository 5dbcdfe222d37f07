#include "app/first_frame_probe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

// A bare Qt Quick window with the app's style, as the floor the app's start-up is measured against.
int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    FirstFrameProbe::attachIfRequested(engine);
    engine.load(QUrl(QStringLiteral("qrc:/BareWindow.qml")));
    return app.exec();
}
