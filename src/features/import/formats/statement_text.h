#pragma once

#include <QByteArrayView>
#include <QString>

// The encodings bank files come in: UTF-8 (with or without a byte-order mark) and the Windows
// code page of Western European systems.
enum class TextEncoding { Utf8, Windows1252 };

// UTF-8 when the bytes are valid UTF-8 (a sequence cut at the very end, as in the head of a file,
// counts as valid), else Windows-1252, which reads any byte.
TextEncoding detectTextEncoding(QByteArrayView bytes);

// The text of `bytes`, a UTF-8 byte-order mark left out.
QString decodeText(QByteArrayView bytes, TextEncoding encoding);
