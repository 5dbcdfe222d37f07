#pragma once

class QQmlApplicationEngine;

// For the start-up benchmark: when MIVORA_FIRST_FRAME_PROBE is set, the first frame of the first window
// prints "first-frame peak-kb=<peak resident memory>" on standard output and ends the process.
namespace FirstFrameProbe {
void attachIfRequested(QQmlApplicationEngine& engine);
}
