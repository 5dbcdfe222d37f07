#include "ofx_reader.h"

#include "statement_text.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <libofx/libofx.h>

namespace {

// libofx keeps its message switches and parts of its parser's state in globals.
QMutex libofxMutex;

constexpr qsizetype maxImportIdLength = 255;

// libofx's time grows with the square of the transaction count (it measures its whole tree for
// each transaction it adds): about a second for 10,000 transactions here, six for 20,000, thirty
// for 40,000, and it cannot be interrupted. A larger statement is refused before libofx sees it.
constexpr qsizetype maxTransactions = 20000;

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
    {
        const QMutexLocker lock(&libofxMutex);
        silenceLibofx();
        LibofxContextPtr context = libofx_get_new_context();
        ofx_set_account_cb(context, onAccount, &collected);
        ofx_set_transaction_cb(context, onTransaction, &collected);
        result = libofx_proc_file(context, QFile::encodeName(path).constData(), OFX);
        libofx_free_context(context);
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
