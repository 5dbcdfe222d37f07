#pragma once

#include "http_types.h"

#include <QHostAddress>
#include <QList>

// The address of the client behind a request. Behind a reverse proxy every connection comes from
// the proxy, which names the client in the last entry of X-Forwarded-For; that entry is believed
// only when the connection comes from one of `trustedProxies`, since anyone else could write it.
QHostAddress clientAddress(const QHostAddress& peer, const HeaderList& headers,
                           const QList<QHostAddress>& trustedProxies);
