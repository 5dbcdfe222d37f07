#include "settle_watch.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

namespace {
constexpr int interval = 10;
constexpr int stillness = 1500;

QByteArray hashOf(const QImage& image) {
    return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                    QCryptographicHash::Md5);
}

QImage grab() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// With SCREENS_BENCH_CHANGES naming a folder, every changed screen is kept and written there once the
// watch ends, named by its time ("00412.png"), to see what changed last. Writing them during the watch
// would delay the grabs.
void keepChanges(const QString& folder, const QList<std::pair<qint64, QImage>>& changes) {
    for (const auto& [at, image] : changes)
        image.save(QStringLiteral("%1/%2.png").arg(folder).arg(at, 5, 10, QLatin1Char('0')));
}
} // namespace

SettleWatch::Result SettleWatch::watch(const QElapsedTimer& clock, const std::function<void()>& atSettle,
                                       int timeoutMs) {
    Result result;
    const QString changesFolder = qEnvironmentVariable("SCREENS_BENCH_CHANGES");
    QList<std::pair<qint64, QImage>> changes;
    QByteArray last = hashOf(grab());
    qint64 lastChange = -1;
    qint64 nextGrab = clock.elapsed();
    while (clock.elapsed() < timeoutMs) {
        // The forwarder and the program's process live on this thread's events.
        QEventLoop().processEvents(QEventLoop::AllEvents, 1);
        const qint64 now = clock.elapsed();
        if (now < nextGrab) {
            QThread::usleep(500);
            continue;
        }
        nextGrab = now + interval;
        const QImage image = grab();
        const QByteArray hash = hashOf(image);
        ++result.grabs;
        if (hash != last) {
            last = hash;
            lastChange = now;
            if (!changesFolder.isEmpty())
                changes.append({now, image});
        } else if (lastChange >= 0 && now - lastChange >= stillness) {
            atSettle();
            result.milliseconds = double(lastChange);
            break;
        }
    }
    keepChanges(changesFolder, changes);
    return result;
}
