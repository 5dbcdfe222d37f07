#pragma once

#include "csv_layout.h"
#include "statement.h"

#include <QByteArrayView>

// The rows of a CSV statement laid out as `layout` says, in the file's order (in Windows-1252 when
// the layout says UTF-8 but the whole file is not). Blank records are
// skipped; any other record that cannot be read throws StatementError naming its line, as does an
// incomplete layout or a file without rows.
Statement readCsv(QByteArrayView data, const CsvLayout& layout);
