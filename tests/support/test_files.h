#pragma once

#include <QString>
#include <QTemporaryDir>

// Writes `text` as an environment file in `dir` and loads it.
void loadEnvText(const QTemporaryDir& dir, const QByteArray& text);
