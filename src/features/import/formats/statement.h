#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <exception>

// One movement of a bank statement, as the bank wrote it.
struct StatementRow {
    QDate date;
    QString label;     // payee: OFX NAME, QIF P, the CSV label column (the memo when it is empty)
    QString memo;      // OFX MEMO, QIF M, the CSV memo column: becomes the transaction's observation
    QString category;  // QIF L (the bank's or the user's category, transfers "[Compte]" left out)
    double amount = 0; // signed, as the bank writes it: negative = money out
    // The row's identity, so that importing the same statement twice finds it again: OFX
    // "ofx:<account>:<FITID>"; otherwise what StatementRowIds gives the row.
    QString importId;
    int line = 0; // 1-based line in the file, for messages; 0 when unknown (OFX)
};

struct Statement {
    QList<StatementRow> rows;
    QString account; // the account's number or name when the file gives one
};

// Why a file cannot be read, in French, naming the line when it is known:
// "Ligne 12 : date illisible « 31/31/24 »."
class StatementError : public std::exception {
public:
    explicit StatementError(QString message);
    StatementError(int line, const QString& problem);

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // The file is none of the formats the readers know.
    static StatementError notAStatement();

private:
    QString m_message;
    QByteArray m_utf8;
};

enum class StatementFormat { Ofx, Qif, Csv, Unknown };

// The format of a file from its first bytes (a few kilobytes are enough), its name's extension
// deciding only when the content does not: binary content is Unknown whatever the name.
StatementFormat detectStatementFormat(const QString& path, QByteArrayView head);

// Files larger than this are refused before they are read.
inline constexpr qint64 maxStatementBytes = 50 * 1024 * 1024;

// The whole file, for the QIF and CSV readers; throws for a file too large, empty or unreadable.
QByteArray readStatementFile(const QString& path);

// The identity of a row that carries none from the bank: a digest of its date, amount and label and
// of how many equal rows came before it in the same file, so that two equal payments on one day stay
// two rows, and the same file read again gives the same identities.
class StatementRowIds {
public:
    QString next(const StatementRow& row);

private:
    QHash<QByteArray, int> m_seen;
};
