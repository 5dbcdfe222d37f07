/*
 * Routes Qt's log output through a static handler into the one active capture, which keeps every
 * line and forwards only warnings and worse to the previous handler.
 */
#include "log_capture.h"

namespace {
LogCapture* s_active = nullptr;
}

LogCapture::LogCapture()
    : m_previous(qInstallMessageHandler(&LogCapture::handle)) {
    s_active = this;
}

LogCapture::~LogCapture() {
    // The old handler returns first, because handle() dereferences s_active without checking it.
    qInstallMessageHandler(m_previous);
    s_active = nullptr;
}

void LogCapture::onMessage(std::function<void(const Line&)> callback) {
    m_callback = std::move(callback);
}

QStringList LogCapture::messages(const QString& category) const {
    QStringList result;
    for (const Line& line : m_lines) {
        if (line.category == category)
            result.append(line.message);
    }
    return result;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const Line line{QString::fromLatin1(context.category), message};
    // The callback runs before the line is stored, so messages() does not yet include it there.
    if (s_active->m_callback)
        s_active->m_callback(line);
    s_active->m_lines.append(line);
    if (s_active->m_previous && type != QtDebugMsg && type != QtInfoMsg)
        s_active->m_previous(type, context, message);
}
