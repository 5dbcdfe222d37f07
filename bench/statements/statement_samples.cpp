/*
 * Builds bank statements in memory, as OFX or as CSV, from one generated list of movements. The
 * list depends on nothing but the row count, with no clock or random source, so equal counts give
 * equal bytes. Amounts stay whole cents until they are written, when each format picks its own
 * decimal separator and date layout.
 */
#include "statement_samples.h"

#include <QDate>
#include <QList>
#include <QString>

namespace {

struct Movement {
    QDate date;
    QString label;
    int cents = 0; // signed
};

const QList<QString> payees = {QStringLiteral("CARREFOUR MARKET"), QStringLiteral("BOULANGERIE DU CENTRE"),
                               QStringLiteral("SHELL STATION 42"), QStringLiteral("PHARMACIE DES ÉCOLES"),
                               QStringLiteral("SNCF VOYAGES"),     QStringLiteral("CAFÉ DE LA GARE")};

QList<Movement> movements(int rows) {
    QList<Movement> list;
    list.reserve(rows);
    const QDate last(2026, 12, 31);
    // The offset is negated first, then the division truncates toward zero: with 7 rows, row 0
    // falls 2 days back, rows 1 to 3 one day back, and rows 4 to 6 on the 31st.
    for (int i = 0; i < rows; ++i) {
        // Three movements a day, the newest last.
        const QDate date = last.addDays(-(rows - 1 - i) / 3);
        // The rows of one day have consecutive indexes, so at most one is a multiple of three: the
        // 1st gets one salary, not three.
        if (date.day() == 1 && i % 3 == 0)
            list.append({date, QStringLiteral("VIREMENT SALAIRE"), 250000});
        else
            list.append({date, payees[i % payees.size()], -(150 + (i * 7919) % 25000)});
    }
    return list;
}

QString decimals(int cents, QChar separator) {
    // The sign is written apart because -80 / 100 is 0 and would lose it: -80 gives "-0.80", and 5
    // gives "0.05".
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const int magnitude = std::abs(cents);
    return QStringLiteral("%1%2%3%4")
        .arg(sign)
        .arg(magnitude / 100)
        .arg(separator)
        .arg(magnitude % 100, 2, 10, QChar(u'0'));
}

QByteArray windows1252(const QString& text) {
    // The samples hold Latin-1 letters only, which Windows-1252 writes alike.
    return text.toLatin1();
}

} // namespace

QByteArray sampleOfxStatement(int rows) {
    QString text = QStringLiteral(
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
        "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
        "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
        "<DTSERVER>20261231120000<LANGUAGE>FRA</SONRS></SIGNONMSGSRSV1>\r\n"
        "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
        "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>30004<BRANCHID>00123<ACCTID>00012345678"
        "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>20200101<DTEND>20261231\r\n");
    const QList<Movement> list = movements(rows);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Movement& movement = list[i];
        // Counting from 1 and padding to ten digits gives each movement its own FITID, 0000000001
        // for the first.
        const QString number = QString::number(i + 1);
        text += QStringLiteral("<STMTTRN><TRNTYPE>%1<DTPOSTED>%2<TRNAMT>%3<FITID>%4<NAME>%5<MEMO>Paiement %6"
                               "</STMTTRN>\r\n")
                    .arg(movement.cents < 0 ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT"),
                         movement.date.toString(QStringLiteral("yyyyMMdd")), decimals(movement.cents, u'.'),
                         number.rightJustified(10, u'0'), movement.label, number);
    }
    text += QStringLiteral(
        "</BANKTRANLIST><LEDGERBAL><BALAMT>0.00<DTASOF>20261231</LEDGERBAL></STMTRS></STMTTRNRS>"
        "</BANKMSGSRSV1>\r\n</OFX>\r\n");
    return windows1252(text);
}

QByteArray sampleCsvStatement(int rows) {
    // The account line ends in two empty fields to keep the three columns of the rows below. With
    // 3 rows, the second movement reads 31/12/2026;BOULANGERIE DU CENTRE;-80,69.
    QString text = QStringLiteral("Compte courant n° 00012345678;;\r\nDate;Libellé;Montant\r\n");
    for (const Movement& movement : movements(rows))
        text += QStringLiteral("%1;%2;%3\r\n")
                    .arg(movement.date.toString(QStringLiteral("dd/MM/yyyy")), movement.label,
                         decimals(movement.cents, u','));
    return windows1252(text);
}
