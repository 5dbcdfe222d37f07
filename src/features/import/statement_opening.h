#pragma once

#include "formats/csv_layout.h"
#include "formats/statement.h"

#include <QByteArray>
#include <optional>

// What a worker thread learns of a statement file before the user is asked anything: its format and,
// when nothing needs asking (OFX, a QIF whose dates read one way only), its rows; else its bytes, and
// for a CSV the layout detected and the key it is remembered under.
struct OpenedStatement {
    StatementFormat format = StatementFormat::Unknown;
    std::optional<Statement> statement;
    QByteArray bytes;
    QString layoutKey;
    CsvLayout detected;
};

// The start of a CSV file in whole lines, enough to tell its layout and show its first rows.
QByteArray csvHead(const QByteArray& bytes);

// Runs on a worker thread. Throws StatementError for a file that is not a statement, too large or
// unreadable.
OpenedStatement openStatement(const QString& path);
