#pragma once

#include "journal_entry.h"

#include <QJsonValue>
#include <QList>
#include <QString>

// One page of the journal, newest first, and the cursor of the page after it (empty after the last).
struct JournalPage {
    QList<JournalEntry> items;
    QString next;

    // From `{"items": [...], "next": "<cursor>" | null}`. Throws DecodeError when "items" is not a list.
    static JournalPage fromJson(const QJsonValue& json);

    bool operator==(const JournalPage&) const = default;
};
