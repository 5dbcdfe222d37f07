#pragma once

#include <QByteArray>

// Bank statements of `rows` movements for the benchmarks, the same for the same count: expenses and
// a monthly salary over the days before 31 December 2026, with labels that repeat as a bank's do.
// An OFX 1 statement (SGML, Windows-1252) of one checking account.
QByteArray sampleOfxStatement(int rows);
// A CSV statement as French banks write it: ";" between fields, decimal commas, Windows-1252, a line
// naming the account above the header "Date;Libellé;Montant".
QByteArray sampleCsvStatement(int rows);
