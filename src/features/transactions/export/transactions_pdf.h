#pragma once

#include "export_progress.h"
#include "row_source.h"

#include <QDate>
#include <QString>

class QIODevice;

// What the printed list says above its table.
struct PdfHeading {
    QString period;   // the period's label as the list shows it, e.g. "3 derniers mois"
    QString category; // the chosen category; empty prints "Toutes"
    QString userName;
    QDate exportDate;
    QString currency; // the user's, as the list formats its amounts ("Ar" when there is none)
};

// Writes the rows as an A4 portrait PDF: the title "Transactions", the heading lines, then the table
// of the list screen without its actions (Date "dd/MM/yyyy HH:mm", Catégorie with "⚠" before an
// imprévu, Montant signed and coloured by direction, Solde coloured by sign), the TOTAL of the rows
// last, the column headings again at the top of every page and "Page n / N" at its foot. Texts too
// long for their column are cut with "…". Colours are the light theme's text roles, readable on
// white paper.
// The rows come a window at a time from `rows`; `total`, their count when the export began, numbers
// the pages (a row added meanwhile only makes the last page count on).
// Returns false when `progress` asked to stop; the device then holds an unfinished document for the
// caller to discard.
bool writeTransactionsPdf(QIODevice& out, const RowSource& rows, int total, const PdfHeading& heading,
                          const ExportProgress& progress = {});
