/*
 * Holds what the statement readers share: their error type, the recognition of a file's format,
 * the loading of the file and the identities of rows. Recognition looks at the content first and
 * falls back on the file name's suffix only when the content does not decide. StatementRowIds
 * keeps a count per row content, so its results depend on the order in which rows are passed to
 * it.
 */
#include "statement.h"

#include "csv_layout.h"
#include "statement_text.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

StatementError::StatementError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8()) {}

// The problem is given without its final period, which is added here. It is filled in last, so a
// "%1" quoted from the file is not taken for a placeholder.
StatementError::StatementError(int line, const QString& problem)
    : StatementError(QStringLiteral("Ligne %1 : %2.").arg(line).arg(problem)) {}

StatementError StatementError::notAStatement() {
    return StatementError(
        QStringLiteral("Ce fichier n'est pas un relevé bancaire lisible (OFX, QFX, QIF ou CSV)."));
}

namespace {

// Text has almost no control characters; binary data has a NUL or many of them.
bool isBinary(QByteArrayView head) {
    qsizetype controls = 0;
    for (const char byte : head) {
        // Through a signed char, bytes from 0x80 up, as in accented letters, would be negative and
        // count as control characters.
        const auto value = static_cast<unsigned char>(byte);
        if (value == 0)
            return true;
        if ((value < 0x20 && value != '\t' && value != '\n' && value != '\r' && value != '\f') ||
            value == 0x7F)
            ++controls;
    }
    // More than one byte in fifty: a full 64 KiB head is binary from 1311 control characters on.
    // An empty head counts as text.
    return controls * 50 > head.size();
}

} // namespace

StatementFormat detectStatementFormat(const QString& path, QByteArrayView head) {
    head = head.first(std::min<qsizetype>(head.size(), 64 * 1024));
    if (isBinary(head))
        return StatementFormat::Unknown;
    const QString text = decodeText(head, detectTextEncoding(head));
    const QString start = text.trimmed().left(4096).toUpper();
    if (start.startsWith(QStringLiteral("OFXHEADER")) || start.contains(QStringLiteral("<?OFX")) ||
        start.contains(QStringLiteral("<OFX>")))
        return StatementFormat::Ofx;
    for (const QStringView header : {u"!TYPE:", u"!ACCOUNT", u"!OPTION:", u"!CLEAR:"})
        if (start.startsWith(header))
            return StatementFormat::Qif;
    // Tested after the OFX and QIF markers, as nearly free-form text may look like a table. A
    // single column is not enough.
    if (detectCsvLayout(head).columns.size() >= 2)
        return StatementFormat::Csv;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("ofx") || suffix == QStringLiteral("qfx"))
        return StatementFormat::Ofx;
    if (suffix == QStringLiteral("qif"))
        return StatementFormat::Qif;
    return StatementFormat::Unknown;
}

QByteArray readStatementFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        throw StatementError(QStringLiteral("Le fichier « %1 » est introuvable.").arg(info.fileName()));
    if (info.size() > maxStatementBytes)
        throw StatementError(QStringLiteral("Le fichier dépasse 50 Mo."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StatementError(
            QStringLiteral("Impossible de lire « %1 » : %2.").arg(info.fileName(), file.errorString()));
    QByteArray data = file.readAll();
    // The file may have changed since it was measured.
    if (data.size() > maxStatementBytes)
        throw StatementError(QStringLiteral("Le fichier dépasse 50 Mo."));
    if (data.isEmpty())
        throw StatementError(QStringLiteral("Le fichier est vide."));
    return data;
}

// Hashes text such as "2024-12-31|-12.50|CARTE|0", where the last number counts the earlier rows
// with the same date, amount and label. Two identical purchases thus get different identities, and
// reading the same rows again in the same order with a new StatementRowIds gives the same ones.
// The memo plays no part. Changing this text would change the identity of every row.
QString StatementRowIds::next(const StatementRow& row) {
    const QByteArray identity = (row.date.toString(Qt::ISODate) + u'|' + QString::number(row.amount, 'f', 2) +
                                 u'|' + row.label.simplified())
                                    .toUtf8();
    const int earlier = m_seen[identity]++;
    const QByteArray numbered = identity + '|' + QByteArray::number(earlier);
    return QString::fromLatin1(QCryptographicHash::hash(numbered, QCryptographicHash::Sha256).toHex());
}
