#include "ofx_reader.h"

#include "statement_text.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <libofx/libofx.h>
#include <optional>

namespace {

// libofx keeps its message switches and parts of its parser's state in globals.
QMutex libofxMutex;

constexpr qsizetype maxImportIdLength = 255;

// libofx's time grows with the square of the transaction count of a file (it measures its whole
// tree for each transaction it adds): about a second for 10,000 transactions here, six for 20,000,
// thirty for 40,000, and it cannot be interrupted. A statement is therefore handed to it in parts of
// `partSize` transactions (see transactionParts), and a larger statement is refused before libofx
// sees it, as one whose transactions cannot be parted is read whole.
constexpr qsizetype maxTransactions = 20000;
constexpr qsizetype partSize = 1000;

struct Collected {
    QList<StatementRow> rows;
    QStringList fitIds;
    QStringList accounts;
    bool sawAccount = false;
    QString problem;
};

// libofx hands text over in UTF-8 when the file names its character set; otherwise as it is.
QString textOf(const char* text) {
    const QByteArrayView bytes(text);
    return decodeText(bytes, detectTextEncoding(bytes)).trimmed();
}

QString accountOf(const OfxAccountData& account) {
    return textOf(account.account_number_valid ? account.account_number : account.account_id);
}

int onAccount(const OfxAccountData data, void* context) {
    auto& collected = *static_cast<Collected*>(context);
    collected.sawAccount = true;
    if (data.account_id_valid && !collected.accounts.contains(accountOf(data)))
        collected.accounts.append(accountOf(data));
    return 0;
}

int onTransaction(const OfxTransactionData data, void* context) {
    auto& collected = *static_cast<Collected*>(context);
    if (!collected.problem.isEmpty())
        return 0;
    StatementRow row;
    row.label = data.name_valid ? textOf(data.name) : QString();
    row.memo = data.memo_valid ? textOf(data.memo) : QString();
    if (row.label.isEmpty())
        std::swap(row.label, row.memo);
    const QString which = row.label.isEmpty() ? QString() : QStringLiteral(" « %1 »").arg(row.label);
    // libofx marks a missing DTPOSTED valid, at the epoch.
    if (!data.date_posted_valid || data.date_posted <= 0) {
        collected.problem = QStringLiteral("L'opération%1 du relevé n'a pas de date.").arg(which);
        return 0;
    }
    if (!data.amount_valid) {
        collected.problem = QStringLiteral("L'opération%1 du relevé n'a pas de montant.").arg(which);
        return 0;
    }
    row.date = QDateTime::fromSecsSinceEpoch(data.date_posted, Qt::UTC).date();
    row.amount = data.amount;
    collected.rows.append(row);
    collected.fitIds.append(data.fi_id_valid ? textOf(data.fi_id) : QString());
    const QString account = data.account_ptr ? accountOf(*data.account_ptr) : textOf(data.account_id);
    if (!collected.accounts.contains(account))
        collected.accounts.append(account);
    return 0;
}

void silenceLibofx() {
    for (int* messages :
         {&ofx_PARSER_msg, &ofx_DEBUG_msg, &ofx_DEBUG1_msg, &ofx_DEBUG2_msg, &ofx_DEBUG3_msg, &ofx_DEBUG4_msg,
          &ofx_DEBUG5_msg, &ofx_STATUS_msg, &ofx_INFO_msg, &ofx_WARNING_msg, &ofx_ERROR_msg})
        *messages = 0;
}

// Whether the file ends with the closing </OFX> (white space after it aside): a file cut short
// does not.
bool endsWithOfxClose(const QByteArray& upper) {
    return upper.right(1024).trimmed().endsWith("</OFX>");
}

// Where a statement splits into parts of at most `partSize` transactions, each read as a file of
// its own: the text before the first transaction (up to `headEnd`), a run of transactions, and the
// text after the last (from `tailStart`).
struct TransactionParts {
    qsizetype headEnd = 0;
    qsizetype tailStart = 0;
    QList<std::pair<qsizetype, qsizetype>> runs; // [start, end) of each part's transactions
};

// Only a statement whose transactions follow one another in one list, each opened and closed, with
// a short text around them (as banks write it) is parted; any other (several lists, a damaged
// aggregate, few transactions) is read whole, so that libofx judges it as it is.
std::optional<TransactionParts> transactionParts(const QByteArray& upper) {
    static constexpr QByteArrayView open = "<STMTTRN>";
    static constexpr QByteArrayView close = "</STMTTRN>";
    static constexpr qsizetype maxAround = 64 * 1024;
    QList<qsizetype> starts;
    QList<qsizetype> ends;
    for (qsizetype at = upper.indexOf(open), next = 0; at >= 0; at = next) {
        const qsizetype end = upper.indexOf(close, at);
        next = upper.indexOf(open, at + open.size());
        if (end < 0 || (next >= 0 && next < end))
            return std::nullopt;
        if (!ends.isEmpty() && !upper.sliced(ends.last(), at - ends.last()).trimmed().isEmpty())
            return std::nullopt;
        starts.append(at);
        ends.append(end + close.size());
    }
    if (starts.size() <= partSize || upper.count(close) != starts.size() ||
        starts.first() + (upper.size() - ends.last()) > maxAround)
        return std::nullopt;
    TransactionParts parts{.headEnd = starts.first(), .tailStart = ends.last(), .runs = {}};
    for (qsizetype first = 0; first < starts.size(); first += partSize)
        parts.runs.append({starts[first], ends[std::min(first + partSize, starts.size()) - 1]});
    return parts;
}

// Writes the parts of `data` as files in `dir`; their paths.
QStringList writeParts(const QByteArray& data, const TransactionParts& parts, const QTemporaryDir& dir) {
    const QByteArrayView whole(data);
    QStringList paths;
    for (const auto& [start, end] : parts.runs) {
        QFile file(dir.filePath(QStringLiteral("part-%1.ofx").arg(paths.size())));
        bool written = dir.isValid() && file.open(QIODevice::WriteOnly);
        for (const QByteArrayView piece :
             {whole.first(parts.headEnd), whole.sliced(start, end - start), whole.sliced(parts.tailStart)})
            written = written && file.write(piece.data(), piece.size()) == piece.size();
        if (!written)
            throw StatementError(QStringLiteral(
                "Le relevé n'a pas pu être lu : le dossier temporaire est plein ou fermé en écriture."));
        paths.append(file.fileName());
    }
    return paths;
}

// Reads each file with one libofx context into `collected`; the first failure libofx reports, or 0.
int readWithLibofx(const QStringList& paths, Collected& collected) {
    const QMutexLocker lock(&libofxMutex);
    silenceLibofx();
    int result = 0;
    for (const QString& path : paths) {
        LibofxContextPtr context = libofx_get_new_context();
        ofx_set_account_cb(context, onAccount, &collected);
        ofx_set_transaction_cb(context, onTransaction, &collected);
        const int read = libofx_proc_file(context, QFile::encodeName(path).constData(), OFX);
        libofx_free_context(context);
        if (result == 0)
            result = read;
    }
    return result;
}

QString importIdOf(const QString& account, const QString& fitId) {
    const QString id = QStringLiteral("ofx:%1:%2").arg(account, fitId);
    if (id.size() <= maxImportIdLength)
        return id;
    return QStringLiteral("ofx:%1:%2")
        .arg(account, QString::fromLatin1(
                          QCryptographicHash::hash(fitId.toUtf8(), QCryptographicHash::Sha256).toHex()));
}

} // namespace

Statement readOfx(const QString& path) {
    const QByteArray data = readStatementFile(path);
    // Each transaction opens and closes its aggregate: a file that libofx finds not quite valid, but
    // from which it gets as many transactions as the file has, is read.
    const QByteArray upper = data.toUpper();
    const qsizetype written = std::max(upper.count("<STMTTRN>"), upper.count("</STMTTRN>"));
    if (written > maxTransactions)
        throw StatementError(
            QStringLiteral("Ce relevé OFX compte plus de 20\u202F000 opérations : exportez-le en "
                           "plusieurs périodes."));
    Collected collected;
    int result = 0;
    if (const std::optional<TransactionParts> parts = transactionParts(upper)) {
        const QTemporaryDir dir;
        result = readWithLibofx(writeParts(data, *parts, dir), collected);
    } else {
        result = readWithLibofx({path}, collected);
    }
    if (!collected.sawAccount && collected.rows.isEmpty())
        throw StatementError(QStringLiteral("Ce fichier n'est pas un relevé OFX lisible."));
    if (result != 0 && !endsWithOfxClose(upper))
        throw StatementError(
            QStringLiteral("Le relevé OFX est incomplet : le fichier s'arrête avant sa fin."));
    if (!collected.problem.isEmpty())
        throw StatementError(collected.problem);
    if (result != 0 && collected.rows.size() != written)
        throw StatementError(
            (collected.rows.size() > 1
                 ? QStringLiteral("Le relevé OFX est abîmé : %1 opérations sur %2 ont pu être lues.")
                 : QStringLiteral("Le relevé OFX est abîmé : %1 opération sur %2 a pu être lue."))
                .arg(collected.rows.size())
                .arg(written));
    if (collected.accounts.size() > 1)
        throw StatementError(
            QStringLiteral("Ce relevé couvre plusieurs comptes (%1) : exportez-en un compte à la fois.")
                .arg(collected.accounts.join(QStringLiteral(", "))));
    if (collected.rows.isEmpty())
        throw StatementError(QStringLiteral("Ce fichier ne contient aucune opération."));

    Statement statement;
    statement.account = collected.accounts.value(0);
    StatementRowIds ids;
    for (qsizetype i = 0; i < collected.rows.size(); ++i) {
        StatementRow& row = collected.rows[i];
        const QString& fitId = collected.fitIds[i];
        row.importId = fitId.isEmpty() ? ids.next(row) : importIdOf(statement.account, fitId);
    }
    statement.rows = std::move(collected.rows);
    return statement;
}
