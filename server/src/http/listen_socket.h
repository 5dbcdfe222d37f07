#pragma once

#include <QHostAddress>
#include <QString>

// A TCP socket bound to `address`:`port` and listening; port 0 picks a free one. Returns the
// descriptor and sets `boundPort`, or returns -1 and sets `error`.
int openListenSocket(const QHostAddress& address, quint16 port, quint16& boundPort, QString& error);
