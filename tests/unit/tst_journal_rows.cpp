/*
 * Feeds small JSON texts through JournalEntry and checks what a reader would see. entryOf parses
 * the text; the tests then read the entry's row fields, or hand its changes and a currency to
 * journalChangeLines. Kinds go straight to JournalStyle, as text for the dashboard row and as enum
 * values for the journal screen. Only the visit test leaves this path: it gives a HistoryFeed a
 * fixed clock and reads the stored preference back. Slots ending in _data fill a table, and the
 * slot of the same name runs once per row. The class holds no members, so no test depends on
 * another.
 */
#include "features/history/history_feed.h"
#include "features/history/journal_change_lines.h"
#include "features/history/journal_style.h"
#include "records/journal_entry.h"
#include "theme/app_theme.h"
#include "theme/contrast.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
JournalEntry entryOf(const QByteArray& json) {
    // Text that does not parse, or whose root is not an object, becomes an empty object here. A
    // typo in a row's JSON therefore shows up as the fallback values (kind "update", empty text),
    // not as a parse error.
    return JournalEntry::fromJson(QJsonDocument::fromJson(json).object());
}

// The money formatting groups thousands with a narrow no-break space.
QString grouped(QString text) {
    // Only a space between two digits is replaced, so in "1 500 Ar" the one before the currency
    // stays as typed. Each match uses up both digits, which is fine for groups of three but would
    // miss the second space of "1 2 3".
    return text.replace(QRegularExpression(QStringLiteral("(\\d) (\\d)")), QStringLiteral("\\1\u202F\\2"));
}
} // namespace

// How a journal entry reads: the dashboard row's fallbacks, the glyph and colour of each kind, and the
// lines that say what an entry changed; and the visit the journal screen stores.
class TestJournalRows : public QObject {
    Q_OBJECT

private slots:
    // The journal screen stores its opening, whichever screen opened it, on its clock.
    void openingTheJournalStoresTheClocksTime_data() {
        QTest::addColumn<int>("microsecond");
        QTest::addColumn<QString>("stored");
        // The microseconds follow the clock's 123 milliseconds: 123 and 456 give .123456, while 0
        // adds no digits and leaves .123.
        QTest::newRow("with microseconds") << 456 << "2025-03-14T09:05:07.123456";
        QTest::newRow("without") << 0 << "2025-03-14T09:05:07.123";
    }

    void openingTheJournalStoresTheClocksTime() {
        QFETCH(int, microsecond);
        // Destruction runs backwards: the feed goes before the prefs it points to, and the
        // directory goes last, after the store whose file lies in it.
        QTemporaryDir dir;
        PrefsHolder prefs(std::make_unique<PreferenceStore>(dir.filePath(QStringLiteral("prefs.ini"))));
        HistoryFeed feed;
        // The clock has to be set before the prefs, because the visit is already stored when
        // setPrefs returns: nothing else runs before the check.
        feed.setClock([microsecond] {
            return IsoDateTime(QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7, 123), Qt::LocalTime),
                               microsecond);
        });
        feed.setPrefs(&prefs);
        // A visit that was never stored compares as an empty string, so the row fails with a
        // readable difference.
        QTEST(prefs.state().lastHistoryVisit.value_or(QString()), "stored");
    }

    void rowReadsTheFirstPresentSpelling_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("time");

        // created_at wins over timestamp. The text 22:07 UTC on the 5th is expected as 01:07 on
        // the 6th, so this row holds for a display zone three hours ahead of UTC.
        QTest::newRow("backend entry")
            << QByteArray(R"({"action_type":"CREATE_TRANSACTION","description":"Eau",
            "timestamp":"2024-03-05T10:00:00Z","created_at":"2024-03-05T22:07:00Z"})")
            << "CREATE_TRANSACTION"
            << "Eau"
            << "06/03/2024 01:07";
        // actionType is preferred to type and details to description. The time carries no zone, so
        // 03:04 is shown unshifted.
        QTest::newRow("later spellings") << QByteArray(R"({"actionType":"x","type":"create","details":"D",
            "description":"Desc","createdAt":"2024-01-02T03:04:00"})")
                                         << "x"
                                         << "D"
                                         << "02/01/2024 03:04";
        // A null counts as absent and the next spelling is tried. A date without a time reads as
        // midnight.
        QTest::newRow("nulls are skipped")
            << QByteArray(R"({"action_type":null,"type":"create","details":null,
            "description":"Desc","created_at":null,"timestamp":"2024-01-02"})")
            << "create"
            << "Desc"
            << "02/01/2024 00:00";
        QTest::newRow("nothing at all") << QByteArray("{}") << "update"
                                        << ""
                                        << "";
        // A number or a boolean still serves as kind or text, but the number 12 gives no time.
        QTest::newRow("values turned into text")
            << QByteArray(R"({"type":5,"details":true,"created_at":12})") << "5"
            << "true"
            << "";
        // The spelling is chosen by presence, before the date is parsed: "hier" is taken, fails to
        // parse and leaves the time empty, although timestamp holds a valid date.
        QTest::newRow("time not a date")
            << QByteArray(R"({"created_at":"hier","timestamp":"2024-01-02"})") << "update"
            << ""
            << "";
    }

    void rowReadsTheFirstPresentSpelling() {
        QFETCH(QByteArray, json);
        const JournalEntry entry = entryOf(json);
        QTEST(entry.rowKind, "kind");
        QTEST(entry.rowText, "text");
        QTEST(entry.rowTime, "time");
    }

    // The dashboard row sorts every kind text into three looks: a creation (a restore among them), a
    // change, and the rest (deletions among them).
    void rowLookByKind_data() {
        QTest::addColumn<QString>("kind");
        // Names a kind whose look is expected, so the table does not pin glyphs or colours.
        // "delete" stands for the look that unrecognised kinds get.
        QTest::addColumn<QString>("sameAs");

        QTest::newRow("update") << "update"
                                << "update";
        QTest::newRow("other") << "anything"
                               << "delete";
        // Matching is case-sensitive, so a capital letter is enough to fall through to the rest.
        QTest::newRow("Create is not create") << "Create"
                                              << "delete";
        QTest::newRow("backend create") << "CREATE_TRANSACTION"
                                        << "create";
        QTest::newRow("backend update") << "UPDATE_BUDGET"
                                        << "update";
        QTest::newRow("backend delete") << "DELETE_BUDGET"
                                        << "delete";
        QTest::newRow("backend restore") << "RESTORE_TRANSACTION"
                                         << "create";
        QTest::newRow("backend import") << "IMPORT_TRANSACTIONS"
                                        << "create";
        // The code contains IMPORT but must not look like a creation, so searching for that word
        // alone would sort it wrongly.
        QTest::newRow("backend undo of an import") << "UNDO_IMPORT"
                                                   << "delete";
        // The lower-case word "create" is known, yet a lower-case backend code is not: the codes
        // match in capitals only.
        QTest::newRow("lower-case code") << "create_transaction"
                                         << "delete";
    }

    void rowLookByKind() {
        QFETCH(QString, kind);
        QFETCH(QString, sameAs);
        QCOMPARE(JournalStyle::rowGlyph(kind), JournalStyle::rowGlyph(sameAs));
        QCOMPARE(JournalStyle::rowColor(kind), JournalStyle::rowColor(sameAs));
    }

    // Gives rowLookByKind its worth: matching a reference look proves something only if the three
    // references differ, in glyph and in colour separately.
    void theThreeRowLooksAreDistinct() {
        const QStringList looks{QStringLiteral("create"), QStringLiteral("update"), QStringLiteral("delete")};
        for (const QString& one : looks) {
            for (const QString& other : looks) {
                if (one != other) {
                    QVERIFY2(JournalStyle::rowGlyph(one) != JournalStyle::rowGlyph(other),
                             qPrintable(one + other));
                    QVERIFY2(JournalStyle::rowColor(one) != JournalStyle::rowColor(other),
                             qPrintable(one + other));
                }
            }
        }
    }

    // On the journal screen each kind has a look of its own, and its glyph reads on the page in both
    // appearances once the theme makes it readable.
    void everyScreenKindLooksDistinctAndReads() {
        // The list is written by hand, so a new kind is covered only once it is added here.
        const QList<JournalEntry::Kind> kinds{JournalEntry::CreateTransaction,
                                              JournalEntry::UpdateTransaction,
                                              JournalEntry::DeleteTransaction,
                                              JournalEntry::RestoreTransaction,
                                              JournalEntry::CreateBudget,
                                              JournalEntry::UpdateBudget,
                                              JournalEntry::DeleteBudget,
                                              JournalEntry::RestoreBudget,
                                              JournalEntry::ImportTransactions,
                                              JournalEntry::UndoImport,
                                              JournalEntry::Info};
        QSet<QString> glyphs;
        QSet<QRgb> colours;
        for (const JournalEntry::Kind kind : kinds) {
            glyphs.insert(JournalStyle::screenGlyph(kind));
            // Distinctness is judged on the colour before the theme adjusts it, the contrast below
            // on the adjusted one.
            colours.insert(JournalStyle::screenColor(kind).rgba());
            for (const bool dark : {false, true}) {
                const QColor primary = QColor::fromRgba(AppTheme::defaultPrimary);
                const ThemeData theme = dark ? AppTheme::darkTheme(primary) : AppTheme::lightTheme(primary);
                const QColor glyph = theme.readable(JournalStyle::screenColor(kind));
                for (const QColor& background : theme.textBackgrounds())
                    QVERIFY(Contrast::ratio(glyph, background) >= Contrast::normal);
            }
        }
        // A shared glyph collapses in the set: two of the eleven kinds using the same one would
        // give 10 against 11.
        QCOMPARE(glyphs.size(), kinds.size());
        QCOMPARE(colours.size(), kinds.size());
    }

    void changesReadForPeople_data() {
        QTest::addColumn<QByteArray>("changes");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("lines");

        // Amounts in Ar show no decimals, whereas the euro row below expects two, with a decimal
        // comma: 10.5 becomes 10,50.
        QTest::newRow("amount") << QByteArray(R"([{"field":"amount","before":1500,"after":2000}])") << "Ar"
                                << QStringList{grouped("Montant : 1 500 Ar → 2 000 Ar")};
        QTest::newRow("amount in euros") << QByteArray(R"([{"field":"amount","before":10.5,"after":12}])")
                                         << "€" << QStringList{"Montant : 10,50 € → 12,00 €"};
        // The field designation is labelled "Catégorie"; the label "Désignation" belongs to the
        // field name, in the budget row further down.
        QTest::newRow("category") << QByteArray(
                                         R"([{"field":"designation","before":"Eau","after":"Électricité"}])")
                                  << "Ar" << QStringList{"Catégorie : Eau → Électricité"};
        QTest::newRow("date, own digits")
            << QByteArray(R"([{"field":"date","before":"2024-03-05T14:07:00.000","after":"2024-03-06"}])")
            << "Ar" << QStringList{"Date : 05/03/2024 14:07 → 06/03/2024 00:00"};
        // Unlike the dashboard row's time, a changed date is not moved to another zone: 23:30Z
        // stays 23:30. Text that is no date passes through as written.
        QTest::newRow("date in UTC keeps its hour")
            << QByteArray(R"([{"field":"date","before":"2024-03-05T23:30:00Z","after":"bientôt"}])") << "Ar"
            << QStringList{"Date : 05/03/2024 23:30 → bientôt"};
        QTest::newRow("unforeseen and kind")
            << QByteArray(R"([{"field":"isImprevu","before":false,"after":true},
                             {"field":"transaction_type","before":"sortie","after":"entree"}])")
            << "Ar" << QStringList{"Imprévu : non → oui", "Type : Sortie → Entrée"};
        // An empty string is a value and reads "(vide)"; a null instead removes its side and the
        // arrow, as in the deleted and restored rows.
        QTest::newRow("emptied note")
            << QByteArray(R"([{"field":"observation","before":"Facture","after":""}])") << "Ar"
            << QStringList{"Observation : Facture → (vide)"};
        // Lines come out in the order of the items. limit and unit_price are formatted as money,
        // while quantity is a bare number: 1 stays whole and 2.5 becomes 2,5.
        QTest::newRow("budget fields") << QByteArray(R"([{"field":"name","before":"Loyer","after":"Logement"},
                             {"field":"limit","before":300000,"after":600000},
                             {"field":"unit_price","before":2500,"after":2000},
                             {"field":"quantity","before":1,"after":2.5},
                             {"field":"unit","before":"kg","after":"litre"},
                             {"field":"period","before":"Mois","after":"Année"}])")
                                       << "Ar"
                                       << QStringList{"Désignation : Loyer → Logement",
                                                      grouped("Montant prévu : 300 000 Ar → 600 000 Ar"),
                                                      grouped("Prix unitaire : 2 500 Ar → 2 000 Ar"),
                                                      "Quantité : 1 → 2,5",
                                                      "Unité : kg → litre",
                                                      "Période : Mois → Année"};
        QTest::newRow("deleted values stand alone")
            << QByteArray(R"([{"field":"amount","before":1500,"after":null},
                             {"field":"designation","before":"Eau","after":null}])")
            << "Ar" << QStringList{grouped("Montant : 1 500 Ar"), "Catégorie : Eau"};
        // false must not be mistaken for a missing value: it still reads "non".
        QTest::newRow("restored values stand alone")
            << QByteArray(R"([{"field":"amount","before":null,"after":1500},
                             {"field":"isImprevu","before":null,"after":false}])")
            << "Ar" << QStringList{grouped("Montant : 1 500 Ar"), "Imprévu : non"};
        // Without a known field there is no label or unit to apply, so the raw name is used and 3
        // gets no currency.
        QTest::newRow("unknown field as written")
            << QByteArray(R"([{"field":"colour","before":"red","after":3}])") << "Ar"
            << QStringList{"colour : red → 3"};
        // The item without a field and the bare 7 give no line. In the last item each side is
        // formatted by itself: the text stays bare, the number gets its currency.
        QTest::newRow("malformed items are skipped")
            << QByteArray(R"([{"before":1,"after":2},7,{"field":"amount","before":"beaucoup","after":2}])")
            << "Ar" << QStringList{"Montant : beaucoup → 2 Ar"};
        QTest::newRow("not a list") << QByteArray(R"({"field":"amount"})") << "Ar" << QStringList{};
    }

    void changesReadForPeople() {
        QFETCH(QByteArray, changes);
        QFETCH(QString, currency);
        // The row's bytes are spliced in unquoted, so changes can be any JSON value, such as the
        // object of the "not a list" row.
        const JournalEntry entry =
            entryOf(R"({"action_type":"UPDATE_TRANSACTION","changes":)" + changes + "}");
        QTEST(journalChangeLines(entry.changes, currency), "lines");
    }

    void olderEntriesHaveNoChanges() {
        const JournalEntry entry = entryOf(R"({"action_type":"UPDATE_TRANSACTION","description":"x"})");
        QVERIFY(entry.changes.isEmpty());
        QCOMPARE(journalChangeLines(entry.changes, "Ar"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestJournalRows)
#include "tst_journal_rows.moc"
