#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

// Collects the messages logged while it exists, for tests that assert on log lines. Not nestable.
class LogCapture {
public:
    struct Line {
        QString category;
        QString message;
    };

    LogCapture();
    ~LogCapture();

    // Called for every message as it is logged, before it is stored.
    void onMessage(std::function<void(const Line&)> callback);
    // The messages of `category`, in order.
    QStringList messages(const QString& category) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QList<Line> m_lines;
    std::function<void(const Line&)> m_callback;
    QtMessageHandler m_previous;
};
