#pragma once

#include "records/journal_entry.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The glyph and colour of a journal entry's kind: on the journal screen by its kind, and in the
// dashboard's compact row by the kind text the row reads. Glyphs are of the "Material Icons" font.
class JournalStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Add in a circle green, pencil orange, bin red for transactions; wallet teal, pencil with lines
    // amber, crossed-out money deep orange for budgets; upload deep purple for an import, undo arrow
    // blue grey for its undoing; "i" in a circle blue for anything else.
    Q_INVOKABLE static QString screenGlyph(JournalEntry::Kind kind);
    Q_INVOKABLE static QColor screenColor(JournalEntry::Kind kind);

    // "create", every "CREATE_…" and "RESTORE_…" code and "IMPORT_TRANSACTIONS": add in a circle, green;
    // "update" and "UPDATE_…": pencil, blue; anything else, "DELETE_…" among them: bin, red. Compared
    // exactly, case-sensitive.
    Q_INVOKABLE static QString rowGlyph(const QString& kind);
    Q_INVOKABLE static QColor rowColor(const QString& kind);
};
