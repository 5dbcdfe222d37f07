#pragma once

// Whether a Secret Service can be reached on the session bus: the bus is up and
// "org.freedesktop.secrets" is running or can be activated. The key-chain library reports an absent
// service with the same generic error as a real store failure; this tells the two apart.
bool secretServiceReachable();
