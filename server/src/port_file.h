#pragma once

#include <QString>

// A small JSON file, {"port": N, "pid": P}, that tells the user's own programs where this server
// listens when its port was chosen at start. Its folder is created readable by the user alone.
namespace PortFile {

// Writes the file whole (a reader never sees half of it); returns what went wrong, or nothing.
QString write(const QString& path, quint16 port);

// Removes the file unless another server has written its own since.
void removeIfOwn(const QString& path);

} // namespace PortFile
