/*
 * Compares hashes of successive screen grabs and remembers when they last differed; once they have
 * stayed equal long enough, it reports that moment.
 */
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

QByteArray grabHash() {
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                    QCryptographicHash::Md5);
}
} // namespace

SettleWatch::Result SettleWatch::watch(const QElapsedTimer& clock, const std::function<void()>& atSettle,
                                       int timeoutMs) {
    Result result;
    QByteArray last = grabHash();
    // Stays -1 until a first change, so a screen that is still because the program has not drawn
    // yet does not count as settled.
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
        const QByteArray hash = grabHash();
        ++result.grabs;
        if (hash != last) {
            last = hash;
            lastChange = now;
        } else if (lastChange >= 0 && now - lastChange >= stillness) {
            atSettle();
            // The wait itself is left out: a last change at 2000 ms is confirmed from 3500 ms on,
            // and 2000 is reported.
            result.milliseconds = double(lastChange);
            return result;
        }
    }
    // Timed out: milliseconds keeps its -1 and atSettle was not called.
    return result;
}
