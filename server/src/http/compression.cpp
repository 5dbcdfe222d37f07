/*
 * Compresses reply bodies with zlib, whole and in memory. The cheap tests come first: body size,
 * then the request's Accept-Encoding, and only then a deflate pass. The new body and its
 * Content-Encoding header are set together, so when zlib fails the reply goes out unchanged and
 * still correctly labelled.
 */
#include "compression.h"

#include <zlib.h>

namespace {

// Below this a reply fits a few packets and compressing it costs more than it saves.
constexpr qsizetype smallestCompressed = 2048;

bool acceptsGzip(const QByteArray& acceptEncoding) {
    for (const QByteArray& item : acceptEncoding.split(',')) {
        const QList<QByteArray> parts = item.split(';');
        const QByteArray coding = parts.first().trimmed().toLower();
        // The first gzip entry decides, so "gzip;q=0, x-gzip" is refused. A wildcard "*" is not
        // matched and leaves the reply uncompressed.
        if (coding != "gzip" && coding != "x-gzip")
            continue;
        // "q=0" refuses the coding; any other weight admits it.
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray parameter = parts[i].trimmed().toLower();
            // An unreadable weight converts to 0.0 and so counts as a refusal.
            if (parameter.startsWith("q=") && parameter.mid(2).toDouble() <= 0.0)
                return false;
        }
        return true;
    }
    return false;
}

std::optional<QByteArray> gzipped(const QByteArray& body) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can take the whole
    // body. That is why only Z_STREAM_END counts as success below.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(body.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? std::optional(out) : std::nullopt;
}

} // namespace

void compressForClient(const Request& request, Response& response) {
    response.headers.append(qMakePair(QByteArray("Vary"), QByteArray("Accept-Encoding")));
    if (response.body.size() < smallestCompressed || !acceptsGzip(request.header("Accept-Encoding")))
        return;
    if (std::optional<QByteArray> compressed = gzipped(response.body)) {
        response.body = std::move(*compressed);
        response.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    }
}
