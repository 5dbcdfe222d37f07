/*
 * Writes the text to test.env, replacing earlier content, and closes the file so its bytes are
 * flushed before DotEnv::load().
 */
#include "test_files.h"

#include "env/dot_env.h"

#include <QFile>

void loadEnvText(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("test.env"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text);
    file.close();
    DotEnv::load(path);
}
