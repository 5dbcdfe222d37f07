#pragma once

#include "statement.h"

#include <QString>

// The transactions of an OFX statement (OFX 1 in SGML, OFX 2 in XML, or Quicken's QFX) read by
// libofx, in the file's order: NAME is the label, MEMO the memo, the day of DTPOSTED in UTC the date
// (libofx places a date without a time at 10:59 UTC, so it keeps its day), and the identity
// "ofx:<ACCTID>:<FITID>" (the FITID replaced by its digest when that would exceed 255 characters).
// A file that libofx finds not quite valid is still read when it is whole and libofx got every
// transaction the file opens and closes, as banks often write such files; a file cut before its
// closing </OFX>, or damaged so that transactions are lost, is refused.
// Throws StatementError for a file too large (over 50 MB, or over 20,000 transactions, which libofx
// would take minutes to read), empty, unreadable, not OFX, cut short, damaged, holding transactions
// of several accounts or a transaction without date or amount, or holding none.
// Safe to call from any thread: calls into libofx, which keeps global state, take turns.
Statement readOfx(const QString& path);
