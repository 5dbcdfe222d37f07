#include "statement_text.h"

#include <QStringDecoder>
#include <array>

namespace {

const QByteArrayView utf8Bom("\xEF\xBB\xBF");

QByteArrayView withoutBom(QByteArrayView bytes) {
    return bytes.startsWith(utf8Bom) ? bytes.sliced(utf8Bom.size()) : bytes;
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five bytes it leaves undefined are
// read as the C1 control of the same value, as Windows itself does.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

TextEncoding detectTextEncoding(QByteArrayView bytes) {
    bytes = withoutBom(bytes);
    if (isValidUtf8(bytes))
        return TextEncoding::Utf8;
    // A sequence cut by the end of `bytes` (at most three bytes from its lead byte) does not count.
    for (qsizetype cut = 1; cut <= 3 && cut < bytes.size(); ++cut) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - cut]);
        if ((byte & 0xC0) == 0xC0)
            return isValidUtf8(bytes.first(bytes.size() - cut)) ? TextEncoding::Utf8
                                                                : TextEncoding::Windows1252;
        if ((byte & 0xC0) != 0x80)
            break;
    }
    return TextEncoding::Windows1252;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding) {
    bytes = withoutBom(bytes);
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = value >= 0x80 && value < 0xA0 ? QChar(cp1252High[value - 0x80]) : QChar(value);
    }
    return text;
}
