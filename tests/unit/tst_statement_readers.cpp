/*
 * Checks the statement readers from raw bytes to finished rows: format, encoding, CSV layout and
 * QIF date order are detected first, then readOfx, readQif or readCsv builds a Statement or throws
 * a StatementError. Tests on whole files go through readWith or call a reader directly, compare
 * rows as the text made by describe, and compare refusals through errorOf with the message the
 * user sees. Samples come from the test data directory; damaged, long or oversized variants are
 * built in a QTemporaryDir. Smaller tests cover amounts, decimal marks, row identities and
 * concurrent OFX reads.
 */
#include "features/import/formats/csv_layout.h"
#include "features/import/formats/csv_reader.h"
#include "features/import/formats/ofx_reader.h"
#include "features/import/formats/qif_reader.h"
#include "features/import/formats/statement.h"
#include "features/import/formats/statement_amount.h"
#include "features/import/formats/statement_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {

// The macro must expand to a string literal, because the path is joined to it by literal
// concatenation at compile time.
QString samplePath(const QString& name) {
    return QStringLiteral(MIVORA_TEST_DATA_DIR "/statements/") + name;
}

QByteArray sample(const QString& name) {
    QFile file(samplePath(name));
    // qFatal ends the whole run: an unreadable sample would otherwise come back as an empty array
    // and show up as a puzzling parser failure.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// Truncate lets a test write the same name again and again in one directory, as
// refusesEveryCutOfAnOfx does. The QFile closes on return, so the content is flushed before a
// reader opens the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// File stands for the loading step alone, for refusals raised by readStatementFile before a QIF or
// CSV parser sees the bytes.
enum class Reader { Ofx, Qif, Csv, File };

// Reads `path` the way the import does for its format: a QIF in the order its dates settle, a CSV
// with the layout detected from the file.
Statement readWith(Reader reader, const QString& path) {
    switch (reader) {
    case Reader::Ofx:
        return readOfx(path);
    case Reader::Qif: {
        // The same bytes are scanned and then read, so the order passed to readQif is the one
        // these very dates settle.
        const QByteArray data = readStatementFile(path);
        return readQif(data, scanQif(data).order);
    }
    case Reader::Csv: {
        const QByteArray data = readStatementFile(path);
        return readCsv(data, detectCsvLayout(data));
    }
    // The loaded bytes are dropped on purpose: only the exception matters to the tests that use
    // this case, and the empty Statement is never looked at.
    case Reader::File:
        readStatementFile(path);
        return {};
    }
    return {};
}

// "line|date|amount|label|memo|category", the amount with two decimals.
QStringList describe(const Statement& statement) {
    // Empty fields keep their bars, so a row without memo and category ends in two of them:
    // "0|2024-12-15|-1234.56|LOYER DÉCEMBRE||". The fixed two decimals also keep the comparison
    // free of floating-point noise.
    QStringList rows;
    for (const StatementRow& row : statement.rows)
        rows.append(QStringList{QString::number(row.line), row.date.toString(Qt::ISODate),
                                QString::number(row.amount, 'f', 2), row.label, row.memo, row.category}
                        .join(u'|'));
    return rows;
}

// Only StatementError is caught; another exception type escapes and fails the test. The text
// returned when nothing is thrown is a marker that several tests compare against, so it must
// change everywhere at once.
QString errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const StatementError& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// QTest stores table cells as QVariant-style values, so a type used in addColumn and QFETCH must
// be known to the meta-type system. The macro has to stand at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(StatementFormat)
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(QifDateOrder)

class TestStatementReaders : public QObject {
    Q_OBJECT

private slots:
    void readsSampleStatements_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("rows");
        const auto ofx = int(StatementFormat::Ofx);
        const auto qif = int(StatementFormat::Qif);
        const auto csv = int(StatementFormat::Csv);
        // Windows-1252 text named by its header; a midnight with a zone east of UTC keeps its day.
        QTest::newRow("OFX 1, SGML")
            << "ofx1-sgml.ofx" << ofx << "00012345678"
            << QStringList{QStringLiteral("0|2024-12-03|-42.50|CARREFOUR MARKET|CB 02/12 Épicerie|"),
                           QStringLiteral("0|2024-12-15|-1234.56|LOYER DÉCEMBRE||"),
                           QStringLiteral("0|2024-12-31|2500.00|VIREMENT SALAIRE|Société Exemple|")};
        // Two purchases with the same day, amount and label must remain two rows; nothing merges
        // them.
        QTest::newRow("OFX 2, XML, card")
            << "ofx2-xml.ofx" << ofx << "4970123412341234"
            << QStringList{QStringLiteral("0|2025-01-05|-18.90|Boulangerie & Pâtisserie|Paiement CB|"),
                           QStringLiteral("0|2025-01-05|-18.90|Boulangerie & Pâtisserie||"),
                           QStringLiteral("0|2025-01-10|25.00|Remboursement||")};
        // Quicken's own tags, and times in a zone west of UTC.
        QTest::newRow("QFX") << "quicken.qfx" << ofx << "987654321"
                             << QStringList{QStringLiteral("0|2024-11-04|-75.00|CHECK 1042||"),
                                            QStringLiteral("0|2024-11-19|0.42|INTEREST PAID||")};
        QTest::newRow("QIF, month first, thousands commas")
            << "month-first.qif" << qif << ""
            << QStringList{QStringLiteral("2|2024-12-31|-1234.56|RENT DECEMBER|Paid by check|"),
                           QStringLiteral("8|2025-01-02|2500.00|SALARY||Income:Salary"),
                           QStringLiteral("13|2025-01-15|-18.90|GROCERIES||Food:Groceries")};
        // Windows-1252, decimal commas, an account block; transfers carry no category.
        QTest::newRow("QIF, day first, apostrophe years")
            << "day-first.qif" << qif << "Compte courant"
            << QStringList{QStringLiteral("6|2024-12-31|-1234.56|Loyer décembre||Logement"),
                           QStringLiteral("11|2025-01-02|2500.00|Salaire|Virement Société Exemple|"),
                           QStringLiteral("16|2025-01-15|-300.00|Épargne||"),
                           QStringLiteral("21|2025-01-15|-300.00|Épargne||")};
        QTest::newRow("CSV ; decimal comma, Windows-1252, lines above the header")
            << "semicolon-comma-1252.csv" << csv << ""
            << QStringList{QStringLiteral("5|2024-12-03|-42.50|CARREFOUR MARKET Épicerie||"),
                           QStringLiteral("6|2024-12-15|-1234.56|LOYER DÉCEMBRE||"),
                           QStringLiteral("7|2024-12-31|2500.00|VIREMENT SALAIRE||")};
        QTest::newRow("CSV , decimal point, quoted fields, BOM")
            << "comma-point-quoted.csv" << csv << ""
            << QStringList{QStringLiteral("2|2024-12-03|-65.20|SHELL, STATION 42|Fuel \"premium\"|"),
                           QStringLiteral("3|2024-12-15|-1200.00|RENT|line one\nline two|"),
                           QStringLiteral("5|2024-12-31|2500.00|PAYROLL, ACME||")};
        // The sign comes from the column: what is found under debit turns negative, what is found
        // under credit stays positive.
        QTest::newRow("CSV debit and credit columns")
            << "debit-credit.csv" << csv << ""
            << QStringList{QStringLiteral("2|2024-12-03|-42.50|CARREFOUR MARKET||"),
                           QStringLiteral("3|2024-12-15|-1234.56|LOYER DECEMBRE||"),
                           QStringLiteral("4|2024-12-31|2500.00|VIREMENT SALAIRE||")};
    }

    void readsSampleStatements() {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(QString, account);
        QFETCH(QStringList, rows);
        // Detection gets the bare file name and the bytes, as it never opens the file itself.
        const auto detected = detectStatementFormat(file, sample(file));
        QCOMPARE(int(detected), format);
        // The last branch takes whatever is neither OFX nor QIF, but an Unknown result cannot slip
        // through as CSV: the comparison above has already left the test.
        const Reader reader = detected == StatementFormat::Ofx   ? Reader::Ofx
                              : detected == StatementFormat::Qif ? Reader::Qif
                                                                 : Reader::Csv;
        const Statement statement = readWith(reader, samplePath(file));
        QCOMPARE(describe(statement), rows);
        QCOMPARE(statement.account, account);
    }

    // What the import refuses, with the message the user reads.
    void refusesBadFiles_data() {
        QTest::addColumn<QString>("file");       // a sample, or the name `content` is written under
        QTest::addColumn<QByteArray>("content"); // when not a sample
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QString>("message");
        // A literal "" converts to an empty but non-null QByteArray, and refusesBadFiles relies on
        // that to tell an empty file from a sample.
        const auto inline_ = [](const char* name, const char* file, const QByteArray& content, Reader reader,
                                const QString& message) {
            QTest::newRow(name) << QString::fromUtf8(file) << content << reader << message;
        };
        // The default-constructed QByteArray is null, which marks `file` as the name of a sample.
        const auto sampleRow = [](const char* name, const char* file, Reader reader, const QString& message) {
            QTest::newRow(name) << QString::fromUtf8(file) << QByteArray() << reader << message;
        };
        sampleRow("OFX cut short", "ofx1-cut.ofx", Reader::Ofx,
                  QStringLiteral("Le relevé OFX est incomplet : le fichier s'arrête avant sa fin."));
        sampleRow("binary data as OFX", "garbage.bin", Reader::Ofx,
                  QStringLiteral("Ce fichier n'est pas un relevé OFX lisible."));
        // The .ofx name does not help: content without any OFX in it is refused.
        inline_("text as OFX", "notes.ofx", "Liste de courses\npain\nlait\n", Reader::Ofx,
                QStringLiteral("Ce fichier n'est pas un relevé OFX lisible."));
        inline_("empty OFX", "empty.ofx", "", Reader::Ofx, QStringLiteral("Le fichier est vide."));
        // Goes through Reader::File, so the refusal is the loader's own and no layout detection is
        // involved.
        inline_("empty CSV", "empty.csv", "", Reader::File, QStringLiteral("Le fichier est vide."));
        // 31/31 is no date in either order, so the refusal does not depend on what scanQif settles
        // for the file.
        sampleRow("QIF date", "bad-date.qif", Reader::Qif,
                  QStringLiteral("Ligne 6 : date illisible « 31/31'24 »."));
        // The message names a line, so detectCsvLayout must have given a complete layout in spite
        // of the bad date; an incomplete one would be refused with a request for the columns
        // instead.
        sampleRow("CSV date", "bad-date.csv", Reader::Csv,
                  QStringLiteral("Ligne 3 : date illisible « 31/31/2024 »."));
        // An unreadable amount is reported on the line of the T field, here 3. In the next row
        // there is no such field to point at, so the line is the record's first one, 2.
        inline_("QIF amount", "a.qif", "!Type:Bank\nD01/02/2025\nT12,3x\nPX\n^\n", Reader::Qif,
                QStringLiteral("Ligne 3 : montant illisible « 12,3x »."));
        inline_("QIF without amount", "a.qif", "!Type:Bank\nD01/02/2025\nPX\n^\n", Reader::Qif,
                QStringLiteral("Ligne 2 : opération sans montant."));
        inline_("QIF cut inside a record", "a.qif",
                "!Type:Bank\nD01/02/2025\nT-5.00\n^\nD02/02/2025\nT-6.00\n", Reader::Qif,
                QStringLiteral("Ligne 5 : opération coupée par la fin du fichier (« ^ » manquant)."));
        inline_("QIF without header", "a.qif", "D01/02/2025\nT-5.00\n^\n", Reader::Qif,
                QStringLiteral("Ligne 1 : en-tête « !Type: » attendu."));
        inline_(
            "QIF investment account", "a.qif", "!Type:Invst\nD01/02/2025\nNBuy\n^\n", Reader::Qif,
            QStringLiteral("Ligne 1 : les comptes de placement (!Type:Invst) ne sont pas pris en charge."));
        inline_("QIF of two accounts", "a.qif",
                "!Account\nNCourant\n^\n!Type:Bank\nD01/02/2025\nT-5.00\n^\n"
                "!Account\nNLivret\n^\n!Type:Bank\nD01/02/2025\nT5.00\n^\n",
                Reader::Qif,
                QStringLiteral("Ligne 12 : ce fichier contient plusieurs comptes ; importez-les un par un."));
        // A category list is a well-formed QIF, so it gets past the header check and is refused
        // only because no operation was found.
        inline_("QIF of categories only", "a.qif", "!Type:Cat\nNAuto\nE\n^\n", Reader::Qif,
                QStringLiteral("Ce fichier ne contient aucune opération."));
        // The quote swallows the rest of the file, so the error is known only at its end, but the
        // line given is 4, where the quote opens. The days over 12 in these CSV rows leave a
        // single date format, which makes the detected layout complete and lets readCsv reach the
        // faulty row.
        inline_(
            "CSV unclosed quote", "a.csv",
            "Date;Libellé;Montant\n13/02/2025;Pain;-1,20\n14/02/2025;Lait;-0,90\n15/02/2025;\"Café;-3,50\n"
            "16/02/2025;Pain;-1,20\n",
            Reader::Csv, QStringLiteral("Ligne 4 : guillemet ouvert jamais fermé."));
        // The header gives 3 columns; "14/02/2025;Pain" splits into 2 and is refused rather than
        // padded with an empty amount.
        inline_("CSV short row", "a.csv", "Date;Libellé;Montant\n13/02/2025;Café;-3,50\n14/02/2025;Pain\n",
                Reader::Csv, QStringLiteral("Ligne 3 : 2 colonnes au lieu de 3."));
        // Readable amounts stand on both sides of "n/a", so the column is still recognised as the
        // amount and the error falls on the single cell.
        inline_("CSV amount", "a.csv",
                "Date;Libellé;Montant\n13/02/2025;Café;-3,50\n14/02/2025;Pain;n/a\n15/02/2025;Lait;-1,10\n",
                Reader::Csv, QStringLiteral("Ligne 3 : montant illisible « n/a »."));
        // "15/02/2025;Rien;;" has all four fields, the last two empty, so it passes the column
        // count and fails on having no amount at all.
        inline_("CSV neither debit nor credit", "a.csv",
                "Date;Libellé;Débit;Crédit\n13/02/2025;Café;3,50;\n14/02/2025;Salaire;;100,00\n"
                "15/02/2025;Rien;;\n",
                Reader::Csv, QStringLiteral("Ligne 4 : ni débit ni crédit."));
    }

    void refusesBadFiles() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(Reader, reader);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The test is isNull, not isEmpty: the rows for empty files carry empty content that must
        // really be written, and isEmpty would send them looking for samples that are not theirs.
        const QString path = content.isNull() ? samplePath(file) : writeFile(dir, file, content);
        QCOMPARE(errorOf([&] { readWith(reader, path); }), message);
    }

    // However a download stops, what was read is never offered as the statement.
    void refusesEveryCutOfAnOfx_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("OFX 1") << "ofx1-sgml.ofx";
        QTest::newRow("OFX 2") << "ofx2-xml.ofx";
        QTest::newRow("QFX") << "quicken.qfx";
    }

    void refusesEveryCutOfAnOfx() {
        QFETCH(QString, file);
        const QByteArray whole = sample(file);
        // A cut that loses only trailing blanks still leaves a whole statement, so the loop stops
        // before the last visible byte. trimmed() strips both ends, so the size matches only for a
        // sample that does not start with whitespace.
        const qsizetype end = whole.trimmed().size();
        QTemporaryDir dir;
        // Cuts fall after 1, 54, 107 bytes and so on, each short of the full content. The same
        // file is overwritten every time.
        for (qsizetype size = 1; size < end; size += 53) {
            const QString path = writeFile(dir, file, whole.first(size));
            const QString error = errorOf([&] { readOfx(path); });
            // Any refusal will do here, since the message may differ with the place of the cut;
            // only a result without error fails the test.
            QVERIFY2(error != u"(no error)",
                     qPrintable(QStringLiteral("%1 bytes read as a statement").arg(size)));
        }
        // The counterpart of the loop: with every visible byte present the rewritten file reads
        // like the sample, so the refusals above come from the cut and not from the copying.
        QCOMPARE(readOfx(writeFile(dir, file, whole.first(end))).rows.size(),
                 readOfx(samplePath(file)).rows.size());
    }

    // A file over 50 MB is refused from its size, by every way of reading it.
    void refusesLargeFiles_data() {
        // QIF and CSV share one row because both start with readStatementFile, and the size is
        // checked there.
        QTest::addColumn<Reader>("reader");
        QTest::newRow("OFX") << Reader::Ofx;
        QTest::newRow("QIF or CSV") << Reader::File;
    }

    void refusesLargeFiles() {
        QFETCH(Reader, reader);
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, QStringLiteral("big.ofx"), sample(QStringLiteral("ofx1-sgml.ofx")));
        // QFile::resize works on the path without opening the file. It keeps the sample's bytes at
        // the front and extends them with zeros.
        QFile file(path);
        QVERIFY(file.resize(maxStatementBytes + 1)); // sparse: nothing is written
        QCOMPARE(errorOf([&] { readWith(reader, path); }), QStringLiteral("Le fichier dépasse 50 Mo."));
        // The limit is inclusive: exactly maxStatementBytes must get past the size check. What the
        // padded content leads to afterwards is left open, so the next check only excludes the
        // size message.
        QVERIFY(file.resize(maxStatementBytes));
        QVERIFY(errorOf([&] { readWith(reader, path); }) != QStringLiteral("Le fichier dépasse 50 Mo."));
    }

    // libofx would take minutes over such a file, beyond anyone's reach to stop it.
    void refusesOfxOfTooManyTransactions() {
        // The sample holds 3 transactions. The first one, from its opening tag up to the next
        // opening tag, is inserted 20000 - 2 = 19998 more times, giving 20001, the smallest count
        // that is over 20000.
        QByteArray content = sample(QStringLiteral("ofx1-sgml.ofx"));
        const qsizetype start = content.indexOf("<STMTTRN>");
        const qsizetype end = content.indexOf("<STMTTRN>", start + 1);
        content.insert(end, content.sliced(start, end - start).repeated(20000 - 2));
        QTemporaryDir dir;
        QCOMPARE(
            errorOf([&] { readOfx(writeFile(dir, QStringLiteral("long.ofx"), content)); }),
            QStringLiteral(
                "Ce relevé OFX compte plus de 20\u202F000 opérations : exportez-le en plusieurs périodes."));
    }

    // Each row patches the OFX 1 sample by replacing `from` with `to`. `from` has to match the
    // sample byte for byte, CRLF line ends included, and should occur once, because every
    // occurrence is replaced.
    void rejectsOfxRowsWithoutDateOrOfSeveralAccounts_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("message");
        // Damaged inside but whole: libofx reads on past what it cannot make out.
        QTest::newRow("a transaction's tag damaged")
            << QByteArray("</STMTTRN>\r\n<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20241215")
            << QByteArray("</STMTTRN>\r\n<STMTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20241215")
            << QStringLiteral("Le relevé OFX est abîmé : 2 opérations sur 3 ont pu être lues.");
        // An empty `to` removes the whole DTPOSTED line. The transaction keeps its other fields,
        // so the message can name it by its label.
        QTest::newRow("no date") << QByteArray("<DTPOSTED>20241215000000[+1:CET]\r\n") << QByteArray()
                                 << QStringLiteral(
                                        "L'opération « LOYER DÉCEMBRE » du relevé n'a pas de date.");
        // A second statement of another account in the same file.
        QTest::newRow("two accounts")
            << QByteArray("</STMTTRNRS>\r\n")
            << QByteArray("</STMTTRNRS>\r\n<STMTTRNRS><TRNUID>2<STATUS><CODE>0<SEVERITY>INFO"
                          "</STATUS><STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>30004"
                          "<BRANCHID>00123<ACCTID>99999999999<ACCTTYPE>SAVINGS"
                          "</BANKACCTFROM><BANKTRANLIST><DTSTART>20241201<DTEND>20241231"
                          "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20241210<TRNAMT>10.00"
                          "<FITID>1<NAME>INTERETS</STMTTRN></BANKTRANLIST>"
                          "<LEDGERBAL><BALAMT>10.00<DTASOF>20241231</LEDGERBAL>"
                          "</STMTRS></STMTTRNRS>\r\n")
            << QStringLiteral("Ce relevé couvre plusieurs comptes (00012345678, 99999999999) : exportez-en "
                              "un compte à la fois.");
    }

    void rejectsOfxRowsWithoutDateOrOfSeveralAccounts() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, message);
        QByteArray content = sample(QStringLiteral("ofx1-sgml.ofx"));
        // replace() does nothing when there is no match; without this check an edited sample would
        // be read undamaged and the failure would blame the reader.
        QVERIFY(content.contains(from));
        content.replace(from, to);
        QTemporaryDir dir;
        QCOMPARE(errorOf([&] { readOfx(writeFile(dir, QStringLiteral("s.ofx"), content)); }), message);
    }

    // A long statement is read in parts: every transaction comes once, in the file's order, with its
    // own identity, and a long file that is damaged or cut is refused as a short one is.
    void readsLongOfxStatementsWhole_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        // The marker errorOf returns when nothing is thrown, so these rows expect a successful
        // read.
        const QString whole = QStringLiteral("(no error)");
        QTest::newRow("OFX 1") << "ofx1-sgml.ofx"
                               << "00012345678"
                               << "" << whole;
        QTest::newRow("OFX 2") << "ofx2-xml.ofx"
                               << "4970123412341234"
                               << "" << whole;
        QTest::newRow("a tag damaged past the first part")
            << "ofx1-sgml.ofx"
            << "00012345678"
            << "tag"
            << QStringLiteral("Le relevé OFX est abîmé : 2344 opérations sur 2345 ont pu être lues.");
        // All the transactions are intact in this row and only the end of the file is missing, so
        // counting them cannot reveal the cut.
        QTest::newRow("cut after its transactions")
            << "ofx2-xml.ofx"
            << "4970123412341234"
            << "cut" << QStringLiteral("Le relevé OFX est incomplet : le fichier s'arrête avant sa fin.");
    }

    void readsLongOfxStatementsWhole() {
        QFETCH(QString, file);
        QFETCH(QString, account);
        QFETCH(QString, damage);
        QFETCH(QString, message);
        // Decides whether generated values get closing tags: OFX 2 is XML and needs them, while
        // the SGML of OFX 1 lets a value end at the next tag.
        const bool xml = file.contains(u"xml");
        // Must be large enough for the reader to split the list, and the damaged transaction at
        // index 1500 must fall beyond the first part, or the rows no longer test what their names
        // say.
        const qsizetype count = 2345;
        QByteArray list;
        for (qsizetype i = 0; i < count; ++i) {
            // Every value derives from i, so the checks below can work it out again. For i = 1234:
            // posted 2024-05-03 (123 days after 1 January), amount -1235.25, FITID F1234, name
            // ACHAT 1234. Ten transactions share each date.
            const QByteArray fields[][2] = {
                {"TRNTYPE", "DEBIT"},
                {"DTPOSTED", QDate(2024, 1, 1).addDays(i / 10).toString(u"yyyyMMdd").toLatin1()},
                {"TRNAMT", "-" + QByteArray::number(i + 1) + ".25"},
                {"FITID", "F" + QByteArray::number(i)},
                {"NAME", "ACHAT " + QByteArray::number(i)}};
            // The conditional covers the whole comparison: only index 1500, and only in the "tag"
            // row, gets the misspelt opening tag. Its closing tag stays correct, so 2345
            // transactions end but 2344 begin properly, the two numbers in the message.
            list += i == 1500 && damage == u"tag" ? "<STMTRN>\r\n" : "<STMTTRN>\r\n";
            for (const auto& [tag, value] : fields)
                list += '<' + tag + '>' + value + (xml ? "</" + tag + '>' : QByteArray()) + "\r\n";
            list += "</STMTTRN>\r\n";
        }
        QByteArray content = sample(file);
        // Everything from the first opening tag to the end of the last closing tag gives way to
        // the generated list, so the header, the account and the closing part of the sample
        // remain. Both positions are taken before the replacement shifts the content.
        const qsizetype start = content.indexOf("<STMTTRN>");
        const qsizetype end = content.lastIndexOf("</STMTTRN>") + qsizetype(strlen("</STMTTRN>"));
        content.replace(start, end - start, list);
        // Eight characters into the closing tag leaves the file ending in "</BANKTR", right after
        // the complete list.
        if (damage == u"cut")
            content.truncate(content.indexOf("</BANKTRANLIST>") + 8);
        QTemporaryDir dir;
        Statement statement;
        // The assignment happens only if readOfx returns; after a refusal `statement` is still
        // empty.
        QCOMPARE(errorOf([&] { statement = readOfx(writeFile(dir, file, content)); }), message);
        // The damaged rows end here: there is no statement to look at once the refusal has
        // matched.
        if (!damage.isEmpty())
            return;
        QCOMPARE(statement.rows.size(), count);
        QCOMPARE(statement.account, account);
        // With the right count, finding transaction i at row i shows that none was lost, repeated
        // or moved where the parts join.
        for (qsizetype i = 0; i < count; ++i) {
            const StatementRow& row = statement.rows[i];
            QCOMPARE(row.label, QStringLiteral("ACHAT %1").arg(i));
            // Quarters are exact in binary, so the parsed amount and the computed one are the same
            // number: "-1.25" for row 0 is -(0 + 1.25).
            QCOMPARE(row.amount, -(double(i) + 1.25));
            QCOMPARE(row.date, QDate(2024, 1, 1).addDays(i / 10));
            // The identity uses the transaction's own FITID and not its position, so it does not
            // depend on how the list was split.
            QCOMPARE(row.importId, QStringLiteral("ofx:%1:F%2").arg(account).arg(i));
        }
    }

    // The content is judged before the name; these names are mostly missing an extension or carry
    // a misleading one.
    void detectsFormats_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<StatementFormat>("format");
        QTest::newRow("OFX 1 by content")
            << "releve.txt" << sample(QStringLiteral("ofx1-sgml.ofx")) << StatementFormat::Ofx;
        QTest::newRow("OFX 2 by content")
            << "releve" << sample(QStringLiteral("ofx2-xml.ofx")) << StatementFormat::Ofx;
        // The byte order mark must be skipped, or the text would not start with "!Type".
        QTest::newRow("QIF with a BOM")
            << "releve.txt" << QByteArray("\xEF\xBB\xBF!Type:Bank\nD1/2/25\n") << StatementFormat::Qif;
        QTest::newRow("QIF account list")
            << "x" << QByteArray("!Account\nNCourant\n^\n") << StatementFormat::Qif;
        // A .ofx name must not outweigh content that is clearly a table.
        QTest::newRow("CSV by content")
            << "releve.ofx" << sample(QStringLiteral("debit-credit.csv")) << StatementFormat::Csv;
        // Nor is the extension enough on its own when the content is binary.
        QTest::newRow("binary named .ofx")
            << "releve.ofx" << sample(QStringLiteral("garbage.bin")) << StatementFormat::Unknown;
        // The .qif extension does decide when the content is plain text that says nothing, unlike
        // .csv in the next row, which needs at least something that looks like columns.
        QTest::newRow("prose named .qif") << "releve.qif" << QByteArray("Bonjour.\n") << StatementFormat::Qif;
        QTest::newRow("prose named .csv")
            << "releve.csv" << QByteArray("Bonjour.\nAu revoir.\n") << StatementFormat::Unknown;
    }

    void detectsFormats() {
        QFETCH(QString, name);
        QFETCH(QByteArray, head);
        QFETCH(StatementFormat, format);
        QCOMPARE(detectStatementFormat(name, head), format);
    }

    // In `columns`, -1 means the layout has no such column. A layout has either an amount column
    // or a debit and credit pair, so in each row one of the two is -1.
    void detectsCsvLayouts_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("decimalComma");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<int>("headerRows");
        QTest::addColumn<QStringList>("dateFormats");
        // date, label, amount, debit, credit, memo
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("semicolon, comma, Windows-1252")
            << sample(QStringLiteral("semicolon-comma-1252.csv")) << ";" << true << TextEncoding::Windows1252
            << 3 << QStringList{QStringLiteral("dd/MM/yyyy")} << QList<int>{0, 1, 2, -1, -1, -1};
        // The amount is column 3 and the memo column 2; the balance also holds amounts but must
        // not be taken for either.
        QTest::newRow("comma, point, quotes; the balance is not the amount")
            << sample(QStringLiteral("comma-point-quoted.csv")) << "," << false << TextEncoding::Utf8 << 1
            << QStringList{QStringLiteral("MM/dd/yyyy")} << QList<int>{0, 1, 3, -1, -1, 2};
        // Column 1 is left out of the layout: of two date columns, the first one is used.
        QTest::newRow("debit and credit by name, the first date column")
            << sample(QStringLiteral("debit-credit.csv")) << ";" << true << TextEncoding::Utf8 << 1
            << QStringList{QStringLiteral("dd.MM.yyyy")} << QList<int>{0, 2, -1, 3, 4, -1};
        // Without a header only the cells can tell the columns apart. "1,200.00" has both marks
        // with the point last, which makes the point the decimal mark.
        QTest::newRow("tab, no header: amount and label by content")
            << QByteArray("2025-01-03\t-12.50\tPHARMACIE DU CENTRE\n2025-01-04\t1,200.00\tVIREMENT\n") << "\t"
            << false << TextEncoding::Utf8 << 0 << QStringList{QStringLiteral("yyyy-MM-dd")}
            << QList<int>{0, 2, 1, -1, -1, -1};
        // Unnamed debit and credit columns: each row fills one; the all-negative one is the debit.
        QTest::newRow("pipe, unnamed debit and credit")
            << QByteArray("13/02/2025|CAFE|10,00|\n14/02/2025|SALAIRE||-5,00\n15/02/2025|PAIN|2,00|\n") << "|"
            << true << TextEncoding::Utf8 << 0 << QStringList{QStringLiteral("dd/MM/yyyy")}
            << QList<int>{0, 1, -1, 3, 2, -1};
        // 01/02 and 03/04 are valid whichever number is the day, so both formats are kept as
        // candidates. A single day over 12 would leave one, as in the other rows.
        QTest::newRow("days and months both possible")
            << QByteArray("Date;Libellé;Montant\n01/02/2025;CAFE;-3,50\n03/04/2025;PAIN;-1,20\n") << ";"
            << true << TextEncoding::Utf8 << 1
            << QStringList{QStringLiteral("dd/MM/yyyy"), QStringLiteral("MM/dd/yyyy")}
            << QList<int>{0, 1, 2, -1, -1, -1};
        // The head may end inside a row.
        QTest::newRow("head cut inside its last row")
            << QByteArray("Date;Libellé;Montant\n13/01/2025;CAFE;-3,50\n14/01/2025;PAIN;-1,20\n15/0") << ";"
            << true << TextEncoding::Utf8 << 1 << QStringList{QStringLiteral("dd/MM/yyyy")}
            << QList<int>{0, 1, 2, -1, -1, -1};
    }

    void detectsCsvLayouts() {
        QFETCH(QByteArray, head);
        QFETCH(QString, separator);
        QFETCH(bool, decimalComma);
        QFETCH(TextEncoding, encoding);
        QFETCH(int, headerRows);
        QFETCH(QStringList, dateFormats);
        QFETCH(QList<int>, columns);
        const CsvLayout layout = detectCsvLayout(head);
        QCOMPARE(QString(layout.separator), separator);
        QCOMPARE(layout.decimalComma, decimalComma);
        QCOMPARE(layout.encoding, encoding);
        QCOMPARE(layout.headerRows, headerRows);
        QCOMPARE(layout.dateFormats, dateFormats);
        // The format is chosen only when one candidate is left. With two it stays empty, and the
        // user has to pick.
        QCOMPARE(layout.dateFormat, dateFormats.size() == 1 ? dateFormats.front() : QString());
        // The outer parentheses are needed: the preprocessor does not treat braces as grouping and
        // would take each comma in the list as a new macro argument.
        QCOMPARE((QList<int>{layout.dateColumn, layout.labelColumn, layout.amountColumn, layout.debitColumn,
                             layout.creditColumn, layout.memoColumn}),
                 columns);
    }

    // The user's choice of date format reads the ambiguous file; an incomplete layout is refused.
    void readsCsvWithTheChosenLayout() {
        const QByteArray data("Date;Libellé;Montant\n01/02/2025;CAFE;-3,50\n03/04/2025;PAIN;-1,20\n");
        CsvLayout layout = detectCsvLayout(data);
        // The columns are all found; the undecided date format alone keeps this layout from being
        // complete.
        QVERIFY(!layout.isComplete());
        QVERIFY(errorOf([&] { readCsv(data, layout); }).startsWith(QStringLiteral("Indiquez les colonnes")));
        // Month first turns 01/02/2025 into 2 January. Day first would give 1 February, so the
        // expected rows show that the choice was really applied.
        layout.dateFormat = QStringLiteral("MM/dd/yyyy");
        QCOMPARE(describe(readCsv(data, layout)), (QStringList{QStringLiteral("2|2025-01-02|-3.50|CAFE||"),
                                                               QStringLiteral("3|2025-03-04|-1.20|PAIN||")}));
    }

    // The encoding is told from the head of the file; the whole file decides when it is read.
    void readsWindows1252PastTheHead() {
        QByteArray data("Date;Libellé;Montant\n");
        // Each row is 39 bytes, so 3000 of them put the Windows-1252 byte after some 117000 bytes.
        for (int row = 0; row < 3000; ++row)
            data += "13/02/2025;BOULANGERIE DU CENTRE;-1,20\n";
        data += "14/02/2025;Caf\xE9;-3,50\n";
        const CsvLayout layout = detectCsvLayout(data);
        // Guards the premise: what detection looks at must end before the \xE9 byte. If it came to
        // read further, this would fail and more rows would be needed.
        QCOMPARE(layout.encoding, TextEncoding::Utf8);
        // The layout still says UTF-8 here. Decoded that way, the last label would end in a
        // replacement character instead of é.
        const Statement statement = readCsv(data, layout);
        QCOMPARE(statement.rows.size(), 3001);
        QCOMPARE(statement.rows.back().label, QStringLiteral("Café"));
    }

    void remembersCsvLayoutsByTheirColumns() {
        // These two exports differ in account line, blank line and data, but share column names
        // and separator, which is what must give them the same key.
        const QByteArray january("Compte 123;;\nDate;Libellé;Montant\n13/01/2025;CAFE;-3,50\n");
        const QByteArray february("Compte 456;;\n\nDate;Libellé;Montant\n13/02/2025;PAIN;-1,20\n");
        const QByteArray other("Date;Libellé;Débit;Crédit\n13/02/2025;PAIN;1,20;\n14/02/2025;PAYE;;5,00\n");
        QCOMPARE(csvLayoutKey(january), csvLayoutKey(february));
        QVERIFY(csvLayoutKey(january) != csvLayoutKey(other));
        // Same column names with another separator make another layout. The copy is needed because
        // replace() changes the array it is called on.
        QVERIFY(csvLayoutKey(january) != csvLayoutKey(QByteArray(january).replace(';', ',')));
    }

    // `order` is the order the caller states; an invalid QDate marks a date that must be refused.
    void readsQifDates_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QifDateOrder>("order");
        QTest::addColumn<QDate>("date");
        const auto day = QifDateOrder::DayFirst;
        const auto month = QifDateOrder::MonthFirst;
        QTest::newRow("month first, four digits") << "12/31/2024" << month << QDate(2024, 12, 31);
        QTest::newRow("day first, apostrophe") << "31/12'24" << day << QDate(2024, 12, 31);
        QTest::newRow("month first, apostrophe") << "12/31'24" << month << QDate(2024, 12, 31);
        // A year in front leaves no doubt, so the order passed in is ignored.
        QTest::newRow("ISO, either order") << "2024-12-31" << day << QDate(2024, 12, 31);
        // The same text read in both orders gives 1 February here and 2 January in the next row;
        // the padding blanks do not matter.
        QTest::newRow("spaces, day first") << " 1/ 2/24" << day << QDate(2024, 2, 1);
        QTest::newRow("spaces, month first") << " 1/ 2/24" << month << QDate(2024, 1, 2);
        // After an apostrophe the year counts from 2000, so "' 5" is 2005. Without one, as in the
        // next row, 99 means 1999.
        QTest::newRow("apostrophe, one-digit year") << "1/2' 5" << month << QDate(2005, 1, 2);
        QTest::newRow("two digits without apostrophe, last century")
            << "12/31/99" << month << QDate(1999, 12, 31);
        QTest::newRow("dots") << "31.12.2024" << day << QDate(2024, 12, 31);
        QTest::newRow("not a day") << "31/31'24" << day << QDate();
        // Month 31 is refused under day first; the reader does not quietly swap the numbers to
        // make the date fit.
        QTest::newRow("not a month") << "12/31/2024" << day << QDate();
        QTest::newRow("not a date") << "hier" << day << QDate();
    }

    void readsQifDates() {
        QFETCH(QString, written);
        QFETCH(QifDateOrder, order);
        QFETCH(QDate, date);
        // The date is the second line of this one-record file, hence "Ligne 2" in the expected
        // refusal.
        const QByteArray data = "!Type:Bank\nD" + written.toUtf8() + "\nT-1.00\nPX\n^\n";
        // A failing QCOMPARE returns from the lambda only, so the test goes on to the check below
        // with the failure already recorded. For a bad date readQif throws first and neither
        // comparison runs.
        const QString error = errorOf([&] {
            const Statement statement = readQif(data, order);
            QCOMPARE(statement.rows.size(), 1);
            QCOMPARE(statement.rows.front().date, date);
        });
        // The message quotes the date without the blanks around it.
        QCOMPARE(error, date.isValid()
                            ? QStringLiteral("(no error)")
                            : QStringLiteral("Ligne 2 : date illisible « %1 ».").arg(written.trimmed()));
    }

    void scansQifDateOrder_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("ambiguous");
        QTest::addColumn<QifDateOrder>("order");
        // When nothing decides, the order falls back to day first, and `ambiguous` is what tells
        // the caller to ask.
        QTest::newRow("every date reads both ways")
            << sample(QStringLiteral("ambiguous.qif")) << true << QifDateOrder::DayFirst;
        QTest::newRow("a day over 12 first")
            << sample(QStringLiteral("day-first.qif")) << false << QifDateOrder::DayFirst;
        // One date is enough to settle the whole file: 2 January could be read both ways on its
        // own, but 31 December cannot.
        QTest::newRow("a day over 12 second")
            << sample(QStringLiteral("month-first.qif")) << false << QifDateOrder::MonthFirst;
        // ISO dates need no order, so the file is not ambiguous even though 01-02 and 02-01 would
        // be in another notation. The order is then just the default.
        QTest::newRow("ISO dates only") << QByteArray("!Type:Bank\nD2025-01-02\nT1\n^\nD2025-02-01\nT1\n^\n")
                                        << false << QifDateOrder::DayFirst;
    }

    void scansQifDateOrder() {
        QFETCH(QByteArray, data);
        QFETCH(bool, ambiguous);
        QFETCH(QifDateOrder, order);
        const QifScan scan = scanQif(data);
        QCOMPARE(scan.ambiguous, ambiguous);
        QCOMPARE(scan.order, order);
    }

    // The decimal mark is given by the caller; the other mark, blanks and apostrophes can then
    // only group thousands.
    void readsAmounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("amount"); // two decimals, or empty when unreadable
        QTest::newRow("thousands comma") << "-1,234.56"
                                         << "."
                                         << "-1234.56";
        QTest::newRow("thousands dot") << "-1.234,56"
                                       << ","
                                       << "-1234.56";
        QTest::newRow("thousands space") << "1 234,56"
                                         << ","
                                         << "1234.56";
        QTest::newRow("narrow no-break space") << QStringLiteral("1\u202F234,56") << ","
                                               << "1234.56";
        QTest::newRow("apostrophe") << "1'234.50"
                                    << "."
                                    << "1234.50";
        QTest::newRow("plus sign") << "+12"
                                   << ","
                                   << "12.00";
        QTest::newRow("minus sign U+2212") << QStringLiteral("\u22123,50") << ","
                                           << "-3.50";
        QTest::newRow("euro sign after") << QStringLiteral("-3,50 €") << ","
                                         << "-3.50";
        QTest::newRow("no integer part") << "-.50"
                                         << "."
                                         << "-0.50";
        // A second decimal mark is refused instead of being dropped, which would have turned the
        // text into a different amount.
        QTest::newRow("two decimal separators") << "12,50,30"
                                                << ","
                                                << "";
        // With a decimal point, the comma comes after the decimals have begun and cannot group
        // anything. Ignoring it would give 12.3456.
        QTest::newRow("grouping after the decimals") << "12.345,6"
                                                     << "."
                                                     << "";
        QTest::newRow("sign twice") << "--5"
                                    << "."
                                    << "";
        QTest::newRow("letters") << "abc"
                                 << "."
                                 << "";
        QTest::newRow("empty") << ""
                               << "."
                               << "";
        QTest::newRow("sign alone") << "-"
                                    << "."
                                    << "";
    }

    void readsAmounts() {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(QString, amount);
        // front() needs a non-empty string, so every row must name a decimal mark.
        const auto read = parseStatementAmount(text, decimal.front());
        // An unreadable amount becomes a null QString, which compares equal to the empty text in
        // the table.
        QCOMPARE(read ? QString::number(*read, 'f', 2) : QString(), amount);
    }

    void detectsDecimalSeparators_data() {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("decimal"); // empty when nothing decides
        // When an amount has both marks, the later one is the decimal mark; the 12 beside it says
        // nothing.
        QTest::newRow("both, point last")
            << QStringList{QStringLiteral("12"), QStringLiteral("1,234.56")} << ".";
        QTest::newRow("both, comma last") << QStringList{QStringLiteral("1.234,56")} << ",";
        // A decimal mark cannot occur twice in a number, so the dots group thousands and the comma
        // is inferred without ever appearing.
        QTest::newRow("dot repeated") << QStringList{QStringLiteral("1.234.567")} << ",";
        // "1,234" could be a thousand or three decimals. The two digits after the point in "12.50"
        // settle it for the whole list.
        QTest::newRow("thousands comma beside cents")
            << QStringList{QStringLiteral("1,234"), QStringLiteral("12.50")} << ".";
        // "12.345" alone would be just as unclear, but no thousands group follows a lone 0, so
        // "-0.125" makes the point decimal.
        QTest::newRow("three decimals")
            << QStringList{QStringLiteral("12.345"), QStringLiteral("-0.125")} << ".";
        QTest::newRow("decimal comma") << QStringList{QStringLiteral("-3,5")} << ",";
        // No mark at all leaves the result without a value, which the test turns into an empty
        // string.
        QTest::newRow("whole numbers") << QStringList{QStringLiteral("42"), QStringLiteral("-7")} << "";
    }

    void detectsDecimalSeparators() {
        QFETCH(QStringList, amounts);
        QFETCH(QString, decimal);
        const auto detected = detectDecimalSeparator(amounts);
        QCOMPARE(detected ? QString(*detected) : QString(), decimal);
    }

    void detectsTextEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");
        // The mark itself must not end up in the decoded text.
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBFPr\xC3\xAAt") << TextEncoding::Utf8 << QStringLiteral("Prêt");
        // 0x80 and 0x9C are the euro sign and œ in Windows-1252 but control codes in Latin-1, so
        // this row tells the two apart.
        QTest::newRow("Windows-1252") << QByteArray("\x80 \x9C"
                                                    "uvre \xE9t\xE9")
                                      << TextEncoding::Windows1252 << QStringLiteral("€ œuvre été");
        // The head of a file may stop inside a character.
        QTest::newRow("UTF-8 cut inside a character")
            << QByteArray("caf\xC3\xA9 \xE2\x82") << TextEncoding::Utf8
            << QStringLiteral("café \uFFFD\uFFFD");
        // 0xC3 followed by a space is invalid and not at the end, so the whole text is taken as
        // Windows-1252. Even the valid pair C3 A9 then reads as two characters, "Ã©".
        QTest::newRow("invalid UTF-8 before the end")
            << QByteArray("\xC3\xA9\xC3 ok") << TextEncoding::Windows1252 << QStringLiteral("Ã©Ã ok");
    }

    void detectsTextEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        QCOMPARE(detectTextEncoding(bytes), encoding);
        QCOMPARE(decodeText(bytes, encoding), text);
    }

    // The identities find a row again in a second import of the same file, and keep two equal rows
    // of one file apart.
    void identifiesRows() {
        // An OFX identity is built from the account number and the bank's own FITID, so it needs
        // no comparison with other rows.
        const Statement ofx = readOfx(samplePath(QStringLiteral("ofx1-sgml.ofx")));
        QCOMPARE(ofx.rows.front().importId, QStringLiteral("ofx:00012345678:2024120300001"));
        // This sample ends with two equal rows, the transfers of -300.00 on 15 January, which puts
        // the duplicate case to the test.
        const QByteArray data = sample(QStringLiteral("day-first.qif"));
        const Statement first = readQif(data, QifDateOrder::DayFirst);
        const Statement again = readQif(data, QifDateOrder::DayFirst);
        QStringList ids;
        for (qsizetype i = 0; i < first.rows.size(); ++i) {
            QCOMPARE(first.rows[i].importId, again.rows[i].importId);
            // Equal rows must still differ in identity, or the second one would be taken for a row
            // already imported.
            QVERIFY(!ids.contains(first.rows[i].importId));
            ids.append(first.rows[i].importId);
        }
        // Only the earlier equal rows count: a row added further down leaves the others' identities.
        const Statement longer = readQif(data + "D20/01'25\nT-1,00\nPPain\n^\n", QifDateOrder::DayFirst);
        // Only the rows both texts share are compared; the longer one has an extra row at its end.
        // Appending this way relies on the sample ending with a finished record and a line break.
        for (qsizetype i = 0; i < first.rows.size(); ++i)
            QCOMPARE(longer.rows[i].importId, first.rows[i].importId);
    }

    void shortensLongOfxIdentities() {
        const QString fitId(200, u'7');
        QByteArray content = sample(QStringLiteral("ofx2-xml.ofx"));
        // Neither replacement reports a missing match. The account prefix checked below shows that
        // the second one took effect.
        content.replace("<FITID>CB-0001</FITID>", "<FITID>" + fitId.toLatin1() + "</FITID>");
        content.replace("<ACCTID>4970123412341234</ACCTID>", "<ACCTID>4970123412341234567890</ACCTID>");
        QTemporaryDir dir;
        const Statement statement = readOfx(writeFile(dir, QStringLiteral("long.ofx"), content));
        const QString id = statement.rows.front().importId;
        QVERIFY(id.size() <= 255);
        QVERIFY(id.startsWith(QStringLiteral("ofx:4970123412341234567890:")));
        // A short FITID is kept as it is, behind the full account number.
        QCOMPARE(statement.rows[1].importId, QStringLiteral("ofx:4970123412341234567890:CB-0002"));
    }

    // Readers run on worker threads; libofx keeps global state, so its calls must take turns.
    void readsOfxFromSeveralThreads() {
        const QStringList files{QStringLiteral("ofx1-sgml.ofx"), QStringLiteral("ofx2-xml.ofx"),
                                QStringLiteral("quicken.qfx"), QStringLiteral("ofx1-cut.ofx")};
        // The rows, or the refusal.
        const auto outcome = [](const QString& path) {
            // `rows` is assigned only if the read succeeds, so it stays empty after a refusal and
            // the message is returned in its place. errorOf also keeps the exception inside the
            // thread, where an uncaught one would end the program.
            QString rows;
            const QString error = errorOf([&] { rows = describe(readOfx(path)).join(u'/'); });
            return rows.isEmpty() ? error : rows;
        };
        // The reference outcomes are read one after another before any thread starts. The cut file
        // puts a refusal among them.
        QStringList expected;
        for (const QString& file : files)
            expected.append(outcome(samplePath(file)));
        // Two slots per file, 8 in all, sized before the threads start. Each thread writes only
        // its own slot, and the list must not be resized or copied meanwhile, since a shared
        // QStringList would detach on write.
        QStringList results(files.size() * 2);
        std::vector<std::thread> threads;
        // `t` is captured by value: the loop changes it while the threads are already running.
        for (qsizetype t = 0; t < results.size(); ++t)
            threads.emplace_back([&, t] {
                // Repeating the reads keeps the threads overlapping; the slot ends up with the
                // outcome of the last round.
                for (int round = 0; round < 10; ++round)
                    results[t] = outcome(samplePath(files[t % files.size()]));
            });
        // All joins come before the first QCOMPARE, which returns on failure: destroying a thread
        // that is still joinable ends the program.
        for (std::thread& thread : threads)
            thread.join();
        // With four files, threads 0 and 4 read the same one and are both held to expected[0].
        for (qsizetype t = 0; t < results.size(); ++t)
            QCOMPARE(results[t], expected[t % files.size()]);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStatementReaders)
#include "tst_statement_readers.moc"
