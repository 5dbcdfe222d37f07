/*
 * Chains two signals: the engine reporting a created root object, then that window's first swapped
 * frame, which prints the figure and ends the event loop. Attach before the engine loads, since
 * earlier objects are not reported again.
 */
#include "first_frame_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

namespace {
// VmHWM: the highest resident set size of the process so far.
QByteArray peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "0";
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmHWM:   123456 kB" loses its six-character label and padding, and gives "123456".
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst();
    }
    return "0";
}

void probe(QQuickWindow* window) {
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::printf("first-frame peak-kb=%s\n", peakResidentKb().constData());
            // Piped output is block-buffered, so the line is pushed out before shutdown begins.
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
}
} // namespace

namespace FirstFrameProbe {

void attachIfRequested(QQmlApplicationEngine& engine) {
    if (!qEnvironmentVariableIsSet("MIVORA_FIRST_FRAME_PROBE"))
        return;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine,
                     [](QObject* object, const QUrl&) {
                         // A failed load reports a null object, which the cast lets through as
                         // null.
                         if (auto* window = qobject_cast<QQuickWindow*>(object))
                             probe(window);
                     });
}

} // namespace FirstFrameProbe
