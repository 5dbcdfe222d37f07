/*
 * Detects a statement file's format from its first bytes, then reads as much as can be settled
 * without the user. OFX rows are read directly; QIF and CSV files keep their bytes for a later
 * reading.
 */
#include "statement_opening.h"

#include "formats/ofx_reader.h"
#include "formats/qif_reader.h"

#include <QFile>

namespace {
// Enough of the start of a file to tell its format.
constexpr qint64 headBytes = 64 * 1024;

QByteArray headOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StatementError(QStringLiteral("Le fichier ne peut pas être lu."));
    return file.read(headBytes);
}
} // namespace

QByteArray csvHead(const QByteArray& bytes) {
    // Cuts after the last line break at or before headBytes, so no line is split: a break at 65000
    // keeps 65001 bytes. Without one, exactly headBytes remain.
    if (bytes.size() <= headBytes)
        return bytes;
    const qsizetype end = bytes.lastIndexOf('\n', headBytes);
    return bytes.first(end < 0 ? headBytes : end + 1);
}

OpenedStatement openStatement(const QString& path) {
    OpenedStatement opened;
    opened.format = detectStatementFormat(path, headOf(path));
    switch (opened.format) {
    case StatementFormat::Ofx:
        opened.statement = readOfx(path);
        break;
    case StatementFormat::Qif:
        opened.bytes = readStatementFile(path);
        // An ambiguous date order leaves the statement unset, with the bytes kept.
        if (const QifScan scan = scanQif(opened.bytes); !scan.ambiguous)
            opened.statement = readQif(opened.bytes, scan.order);
        break;
    case StatementFormat::Csv:
        opened.bytes = readStatementFile(path);
        opened.layoutKey = csvLayoutKey(csvHead(opened.bytes));
        opened.detected = detectCsvLayout(csvHead(opened.bytes));
        break;
    case StatementFormat::Unknown:
        throw StatementError::notAStatement();
    }
    return opened;
}
