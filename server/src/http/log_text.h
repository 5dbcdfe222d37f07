#pragma once

#include <QByteArray>

// Text from a client, made safe for a log line: control characters, bytes beyond ASCII and the
// backslash are written as \xNN, so a request cannot forge or split log lines.
QByteArray escapedForLog(const QByteArray& text);
