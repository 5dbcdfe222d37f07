#pragma once

#include "export_progress.h"
#include "row_source.h"

class QIODevice;

// Writes the rows as a spreadsheet reads them in a French locale: RFC 4180 with ";" between cells,
// CRLF line ends, UTF-8 with a byte-order mark, a heading row, then one line per row with the columns
// Date (dd/MM/yyyy), Heure (HH:mm), Type (Entrée/Sortie), Catégorie, Montant, Solde, Imprévu (oui/non),
// Observation. Montant and Solde are plain numbers with two decimals and a decimal comma, an expense
// negative ("-1500,00"). A category or note that a spreadsheet would take for a formula gets a
// leading apostrophe. No TOTAL line: the file holds data rows only, so it can be sorted, filtered and
// summed as it is.
// The rows come a window at a time from `rows`, about `total` of them (for `progress`).
// Returns false when `progress` asked to stop; the device then holds a partial file for the caller to
// discard. Write errors stay on the device (a QSaveFile reports them when committing).
bool writeTransactionsCsv(QIODevice& out, const RowSource& rows, int total,
                          const ExportProgress& progress = {});
