#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <functional>

// Grabs the whole X screen every 10 ms and finds when it settles: the time of the last change before
// 1.5 s without any.
class SettleWatch {
public:
    struct Result {
        // From the clock's start to the last change; negative when the screen never settled.
        double milliseconds = -1;
        int grabs = 0;
    };

    // `clock` was started with the program; `atSettle` runs once the stillness is seen (to read the
    // program's memory then). Gives up after `timeoutMs`.
    static Result watch(const QElapsedTimer& clock, const std::function<void()>& atSettle,
                        int timeoutMs = 120000);
};
