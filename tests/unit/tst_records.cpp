/*
 * Checks how backend JSON is decoded into records and how dates are read from text and written
 * back. Each method ending in _data fills a table, and Qt Test runs the method of the same base
 * name once for every row in it. The JSON text goes through object() into a record's fromJson(); a
 * row marked as failing expects a DecodeError and returns before any value is compared. Analytics
 * decoding also takes a key order read from the raw bytes. Journal entries have no failing rows,
 * since their decoder is expected to fall back instead of throwing, and their shown times depend
 * on the local time zone.
 */
#include "log_capture.h"
#include "records/analytics_summary.h"
#include "records/budget.h"
#include "records/journal_entry.h"
#include "records/transaction.h"
#include "records/user.h"
#include "json/decode_error.h"
#include "json/json_key_order.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Parses the text of a row into the object the decoders take. A mistake in the test's own JSON
// aborts the run through qFatal, so it cannot pass for the DecodeError that a failing row waits
// for.
QJsonObject object(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("Test JSON is not an object: %s", json.constData());
    return document.object();
}

// The date and amount that a transaction cannot be decoded without, as bare members with no
// braces. Rows put their own members and a comma in front, and the test adds the braces.
const QByteArray validTransaction = R"("date":"2024-03-05T14:07:00","amount":10)";
} // namespace

// Each table lists reply objects from the backend and what the record makes of them; an empty
// expectation column means "decoding fails".
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void userFromJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("expected"); // first, last, plan, currency; empty: fails

        // Names default to empty text, while plan and currency have defaults of their own. A
        // member that is absent and one that is null must give this same result.
        const QStringList defaults{"", "", "free", "Ar"};
        QTest::newRow("empty object gives defaults") << QByteArray("{}") << defaults;
        QTest::newRow("every member null gives defaults")
            << QByteArray(R"({"first_name":null,"last_name":null,"subscription_type":null,"currency":null})")
            << defaults;
        // Members the record has no use for, such as "extra", must not disturb decoding.
        QTest::newRow("full profile")
            << QByteArray(R"({"id":3,"email":"a@b.c","first_name":"Rado","last_name":"Rakoto",)"
                          R"("subscription_type":"premium","currency":"EUR","extra":[1]})")
            << QStringList{"Rado", "Rakoto", "premium", "EUR"};
        QTest::newRow("null id and email are accepted")
            << QByteArray(R"({"id":null,"email":null,"first_name":"A"})")
            << QStringList{"A", "", "free", "Ar"};
        // The id and email are not among the compared values, yet their types are still checked:
        // null passes, but a text id, a fractional id or a numeric email fails the whole profile.
        QTest::newRow("id as text fails") << QByteArray(R"({"id":"3"})") << QStringList();
        QTest::newRow("id as real fails") << QByteArray(R"({"id":3.5})") << QStringList();
        QTest::newRow("email as number fails") << QByteArray(R"({"email":4})") << QStringList();
        QTest::newRow("first name as number fails") << QByteArray(R"({"first_name":4})") << QStringList();
        QTest::newRow("currency as bool fails") << QByteArray(R"({"currency":true})") << QStringList();
    }

    void userFromJson() {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, expected);
        // An empty list marks failure. The row of defaults is not mistaken for one, because its
        // list still holds four entries even though two of them are empty texts.
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, User::fromJson(object(json)));
            return;
        }
        const User user = User::fromJson(object(json));
        // The extra parentheses keep the commas of the braced list from being taken as separators
        // of macro arguments.
        QCOMPARE((QStringList{user.firstName(), user.lastName(), user.subscriptionType(), user.currency()}),
                 expected);
    }

    void transactionFromJson_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("amount");
        QTest::addColumn<TransactionType>("type");
        QTest::addColumn<bool>("isImprevu");

        const auto expense = TransactionType::Expense;
        const auto income = TransactionType::Income;
        // A numeric id is turned into text, so 7 is expected as "7". The row gives no note or
        // isImprevu, which become empty text and false.
        QTest::newRow("plain expense with defaults")
            << QByteArray(R"("id":7,"designation":"Riz","date":"2024-03-05T14:07:00","amount":150000,)"
                          R"("transaction_type":"sortie")")
            << true << "7"
            << "Riz"
            << "" << 150000.0 << expense << false;
        // With no designation the category member supplies the label. With no id the record holds
        // the four-letter text "null", not an empty string, and the rows below without an id
        // expect the same.
        QTest::newRow("label from category")
            << QByteArray(R"("category":"Loyer",)" + validTransaction) << true << "null"
            << "Loyer"
            << "" << 10.0 << expense << false;
        QTest::newRow("designation wins over category")
            << QByteArray(R"("designation":"A","category":"B",)" + validTransaction) << true << "null"
            << "A"
            << "" << 10.0 << expense << false;
        // A null designation counts as absent, so the fallback to category still applies. A
        // designation of the wrong type does not fall back: it fails, as a row further down shows.
        QTest::newRow("null designation falls back to category")
            << QByteArray(R"("designation":null,"category":"B",)" + validTransaction) << true << "null"
            << "B"
            << "" << 10.0 << expense << false;
        // The note follows the same pattern as the label: observation comes first, and note is
        // used when observation is missing or null.
        QTest::newRow("observation wins over note")
            << QByteArray(R"("observation":"o","note":"n",)" + validTransaction) << true << "null"
            << ""
            << "o" << 10.0 << expense << false;
        QTest::newRow("note when no observation")
            << QByteArray(R"("observation":null,"note":"n",)" + validTransaction) << true << "null"
            << ""
            << "n" << 10.0 << expense << false;
        QTest::newRow("text id kept") << QByteArray(R"("id":"a7",)" + validTransaction) << true << "a7"
                                      << ""
                                      << "" << 10.0 << expense << false;
        QTest::newRow("null id becomes null text")
            << QByteArray(R"("id":null,)" + validTransaction) << true << "null"
            << ""
            << "" << 10.0 << expense << false;
        // Two spellings mean income, "entree" and "INCOME", and the match is case-sensitive. The
        // rows below pin that "income" and "ENTREE" both end up as expenses, so making the
        // comparison case-insensitive would change results.
        QTest::newRow("entree is income")
            << QByteArray(R"("transaction_type":"entree",)" + validTransaction) << true << "null"
            << ""
            << "" << 10.0 << income << false;
        QTest::newRow("INCOME is income")
            << QByteArray(R"("transaction_type":"INCOME",)" + validTransaction) << true << "null"
            << ""
            << "" << 10.0 << income << false;
        QTest::newRow("lower-case income is expense")
            << QByteArray(R"("transaction_type":"income",)" + validTransaction) << true << "null"
            << ""
            << "" << 10.0 << expense << false;
        QTest::newRow("ENTREE is expense")
            << QByteArray(R"("transaction_type":"ENTREE",)" + validTransaction) << true << "null"
            << ""
            << "" << 10.0 << expense << false;
        // A kind that is not text is tolerated and read as an expense, unlike the other members
        // here, where a wrong type makes decoding fail.
        QTest::newRow("non-text kind is expense")
            << QByteArray(R"("transaction_type":1,)" + validTransaction) << true << "null"
            << ""
            << "" << 10.0 << expense << false;
        // This row writes its own date and amount instead of adding validTransaction, which would
        // repeat both keys in the object. It also covers a date without a time and an amount with
        // a fraction.
        QTest::newRow("real amount and imprevu")
            << QByteArray(R"("date":"2024-03-05","amount":12.75,"isImprevu":true)") << true << "null"
            << ""
            << "" << 12.75 << expense << true;

        // Adds a row that must not decode. Every column needs a value, so the expectation columns
        // get fillers that the test does not reach, as it returns once the exception is seen.
        const auto fails = [](const char* name, const QByteArray& members) {
            QTest::newRow(name) << members << false << QString() << QString() << QString() << 0.0
                                << TransactionType::Expense << false;
        };
        // Amounts must be JSON numbers: digits in quotes are refused rather than converted, and a
        // missing or null amount is an error instead of zero.
        fails("quoted amount", R"("date":"2024-03-05","amount":"150")");
        fails("missing amount", R"("date":"2024-03-05")");
        fails("null amount", R"("date":"2024-03-05","amount":null)");
        fails("missing date", R"("amount":1)");
        fails("date as number", R"("date":20240305,"amount":1)");
        fails("date not ISO", R"("date":"05/03/2024","amount":1)");
        // These members are optional, but once present with a wrong type they fail the record even
        // though date and amount are valid.
        fails("designation as number", R"("designation":5,)" + validTransaction);
        fails("category as number", R"("category":5,)" + validTransaction);
        fails("observation as bool", R"("observation":false,)" + validTransaction);
        fails("note as number", R"("note":5,)" + validTransaction);
        fails("isImprevu as text", R"("isImprevu":"true",)" + validTransaction);
    }

    void transactionFromJson() {
        QFETCH(QByteArray, members);
        QFETCH(bool, decodes);
        // The braces are added here because the rows hold only the members.
        const QJsonObject json = object('{' + members + '}');
        if (!decodes) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, Transaction::fromJson(json));
            return;
        }
        const Transaction tx = Transaction::fromJson(json);
        // QTEST compares with the named column of the current row, so the expectation columns need
        // no QFETCH of their own.
        QTEST(tx.id(), "id");
        QTEST(tx.category(), "category");
        QTEST(tx.note(), "note");
        QTEST(tx.amount(), "amount");
        QTEST(tx.type(), "type");
        QTEST(tx.isImprevu(), "isImprevu");
    }

    void dateFromJson_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: the text is rejected
        QTest::addColumn<int>("microsecond");

        const QDate day(2024, 3, 5);
        // QDateTime holds milliseconds, so the digits beyond them are kept apart in the
        // microsecond column, which is 0 when the text has none. Text without a zone is local
        // time.
        QTest::newRow("local with seconds") << "2024-03-05T14:07:09" << QDateTime(day, QTime(14, 7, 9)) << 0;
        QTest::newRow("blank separator, no seconds")
            << "2024-03-05 14:07" << QDateTime(day, QTime(14, 7)) << 0;
        QTest::newRow("date alone is local midnight") << "2024-03-05" << QDateTime(day, QTime(0, 0)) << 0;
        // A text ending in Z stays in UTC with its hour unchanged; it is not converted to local
        // time.
        QTest::newRow("Z keeps the UTC hour")
            << "2024-03-05T14:07:00Z" << QDateTime(day, QTime(14, 7), Qt::UTC) << 0;
        // The offset is subtracted to reach UTC: 14:07 at +03:00 is 11:07 UTC. The original offset
        // is not kept.
        QTest::newRow("offset becomes UTC")
            << "2024-03-05T14:07:00+03:00" << QDateTime(day, QTime(11, 7), Qt::UTC) << 0;
        // A negative offset is added, which can change the day: 23:30 at -01:30 is 01:00 UTC on 6
        // March. The colon in the offset is optional.
        QTest::newRow("compact negative offset")
            << "2024-03-05T23:30:00-0130" << QDateTime(day.addDays(1), QTime(1, 0), Qt::UTC) << 0;
        QTest::newRow("hour-only offset")
            << "2024-03-05T14:07:00+02" << QDateTime(day, QTime(12, 7), Qt::UTC) << 0;
        // Fraction digits count from the left, so ".5" is 500 milliseconds and not 5.
        QTest::newRow("one fraction digit")
            << "2024-03-05T14:07:00.5" << QDateTime(day, QTime(14, 7, 0, 500)) << 0;
        // The fraction .123456 is split into 123 milliseconds inside the QDateTime and 456
        // microseconds beside it.
        QTest::newRow("microseconds kept")
            << "2024-03-05T14:07:00.123456Z" << QDateTime(day, QTime(14, 7, 0, 123), Qt::UTC) << 456;
        // Digits past the sixth are cut, not rounded: .123456789 gives 456 microseconds, where
        // rounding would give 457.
        QTest::newRow("nanoseconds cut")
            << "2024-03-05T14:07:00.123456789" << QDateTime(day, QTime(14, 7, 0, 123)) << 456;
        // A default QDateTime is invalid, and the test takes an invalid expectation as the sign
        // that parsing must throw.
        const QDateTime rejected;
        QTest::newRow("French order") << "05/03/2024" << rejected << 0;
        QTest::newRow("month 13") << "2024-13-05" << rejected << 0;
        // Right shape is not enough: the day must exist in the calendar, so 30 February is refused
        // rather than carried over into March.
        QTest::newRow("30 February") << "2024-02-30" << rejected << 0;
        QTest::newRow("hours without minutes") << "2024-03-05T14" << rejected << 0;
        QTest::newRow("zone without time") << "2024-03-05Z" << rejected << 0;
        // The whole text must be used up; a valid date and time followed by anything but a zone is
        // refused.
        QTest::newRow("trailing text") << "2024-03-05T14:07:00 UTC" << rejected << 0;
        QTest::newRow("empty") << "" << rejected << 0;
    }

    void dateFromJson() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QFETCH(int, microsecond);
        if (!expected.isValid()) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, IsoDateTime::parse(text));
            return;
        }
        const IsoDateTime parsed = IsoDateTime::parse(text);
        QCOMPARE(parsed.dateTime, expected);
        // QDateTime equality compares moments, so a local time and a UTC time for the same instant
        // are equal. The time spec is checked separately to tell them apart.
        QCOMPARE(parsed.dateTime.timeSpec(), expected.timeSpec());
        QCOMPARE(parsed.microsecond, microsecond);
    }

    void dateToWire_data() {
        QTest::addColumn<IsoDateTime>("date");
        QTest::addColumn<QString>("text");

        const QDate day(2024, 3, 5);
        // Milliseconds are written even when they are zero, and a local time gets no zone suffix.
        QTest::newRow("local, whole seconds")
            << IsoDateTime(QDateTime(day, QTime(14, 7))) << "2024-03-05T14:07:00.000";
        QTest::newRow("UTC gets Z") << IsoDateTime(QDateTime(day, QTime(14, 7, 1, 20), Qt::UTC))
                                    << "2024-03-05T14:07:01.020Z";
        // With microseconds the fraction grows to six digits, each half padded to three: 123
        // milliseconds and 4 microseconds give 123004. Without the padding it would read 1234,
        // another time.
        QTest::newRow("microseconds when not zero")
            << IsoDateTime(QDateTime(day, QTime(14, 7, 0, 123)), 4) << "2024-03-05T14:07:00.123004";
        // An offset of 3600 seconds is one hour, so 14:07 is written as 13:07 with a Z.
        QTest::newRow("offset written as UTC")
            << IsoDateTime(QDateTime(day, QTime(14, 7), Qt::OffsetFromUTC, 3600))
            << "2024-03-05T13:07:00.000Z";
        // The year is padded to four digits, so 999 becomes 0999 and the text keeps its fixed
        // width.
        QTest::newRow("early year padded")
            << IsoDateTime(QDateTime(QDate(999, 1, 2), QTime(3, 4))) << "0999-01-02T03:04:00.000";
    }

    void dateToWire() {
        QFETCH(IsoDateTime, date);
        QFETCH(QString, text);
        QCOMPARE(date.toString(), text);
    }

    void dateReadFromWireGoesBackUnchanged_data() {
        QTest::addColumn<QString>("text");
        // Only texts already in the written form come back unchanged. A bare date, for example,
        // parses to midnight and would return with its time and three zero milliseconds added.
        QTest::newRow("local") << "2024-03-05T14:07:00.120";
        QTest::newRow("UTC with microseconds") << "2024-03-05T14:07:00.123456Z";
    }

    void dateReadFromWireGoesBackUnchanged() {
        QFETCH(QString, text);
        QCOMPARE(IsoDateTime::parse(text).toString(), text);
    }

    void budgetFromJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariantList>(
            "expected"); // id, name, limit, used, unit, unitPrice, quantity, period

        // The limit is the one required member. The numeric id becomes the text "7", and absent
        // texts and numbers become empty and 0.
        QTest::newRow("only id and limit")
            << QByteArray(R"({"id":7,"limit":5000})") << QVariantList{"7", "", 5000.0, 0.0, "", 0.0, 0.0, ""};
        QTest::newRow("all members")
            << QByteArray(
                   R"({"id":"b1","name":"Riz","limit":1500.5,"used":200,"unit":"kg","unit_price":3000,)"
                   R"("quantity":0.5,"period":"Semaine"})")
            << QVariantList{"b1", "Riz", 1500.5, 200.0, "kg", 3000.0, 0.5, "Semaine"};
        // A null name, used or unit_price acts as if it were absent, and a missing id becomes the
        // text "null". The period is passed on as written, without a check against known values.
        QTest::newRow("nulls take defaults, unknown period kept")
            << QByteArray(R"({"limit":1,"name":null,"used":null,"unit_price":null,"period":"Fortnight"})")
            << QVariantList{"null", "", 1.0, 0.0, "", 0.0, 0.0, "Fortnight"};
        // A limit in quotes, absent or null fails the budget; it does not fall back to 0 as used
        // does when null.
        QTest::newRow("quoted limit fails") << QByteArray(R"({"limit":"5000"})") << QVariantList();
        QTest::newRow("missing limit fails") << QByteArray(R"({"id":1})") << QVariantList();
        QTest::newRow("null limit fails") << QByteArray(R"({"limit":null})") << QVariantList();
        QTest::newRow("quoted used fails") << QByteArray(R"({"limit":1,"used":"2"})") << QVariantList();
        QTest::newRow("name as number fails") << QByteArray(R"({"limit":1,"name":2})") << QVariantList();
    }

    void budgetFromJson() {
        QFETCH(QByteArray, json);
        QFETCH(QVariantList, expected);
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, Budget::fromJson(object(json)));
            return;
        }
        const Budget b = Budget::fromJson(object(json));
        // All eight values are compared in one list, in the order given beside the expected
        // column, so a new field must be added at the same place in both.
        QCOMPARE((QVariantList{b.id(), b.name(), b.limit(), b.used(), b.unit(), b.unitPrice(), b.quantity(),
                               b.period()}),
                 expected);
    }

    void analyticsFromJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QList<double>>("monthly");
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("expenses");
        QTest::addColumn<QStringList>("categories");

        // The monthly list is the one required member; income and expenses become 0 and the
        // categories stay empty.
        QTest::newRow("only monthly") << QByteArray(R"({"monthly":[1,2.5]})") << true
                                      << QList<double>{1.0, 2.5} << 0.0 << 0.0 << QStringList();
        QTest::newRow("empty monthly is valid")
            << QByteArray(R"({"monthly":[],"income":5000,"expenses":1200.5})") << true << QList<double>()
            << 5000.0 << 1200.5 << QStringList();
        // Null is accepted for every member but monthly, including the ones the test reads no
        // value for.
        QTest::newRow("unkept members null are accepted")
            << QByteArray(R"({"monthly":[],"weekly":null,"total_planned":null,"budget_vs_actual":null,)"
                          R"("current_balance":null,"real_balance":null,"total_imprevu":null,"income":null})")
            << true << QList<double>() << 0.0 << 0.0 << QStringList();
        QTest::newRow("unkept members of the right type")
            << QByteArray(R"({"monthly":[3],"weekly":[1,2],"current_balance":1,"real_balance":2.5,)"
                          R"("total_imprevu":0,"total_planned":9})")
            << true << QList<double>{3.0} << 0.0 << 0.0 << QStringList();
        // QJsonObject sorts its keys, so the order of the reply has to come from the raw text. The
        // second key holds escaped quotes and braces, and its note holds a "}" inside a string, so
        // a reader that counted braces or quotes without regard to strings and escapes would lose
        // its place before "Loyer".
        QTest::newRow("categories in reply order")
            << QByteArray(R"({"monthly":[],"budget_vs_actual":{"Zébu":{"planned":1,"actual":2},)"
                          "\"A \\\"b\\\" {c}\":{\"planned\":3,\"actual\":4,\"note\":[4,\"}\"]},"
                          "\"Loyer\":{\"planned\":0,\"actual\":0}}}")
            << true << QList<double>() << 0.0 << 0.0 << QStringList{"Zébu", "A \"b\" {c}", "Loyer"};
        // A category that cannot be drawn is left out; the others and the totals stay.
        QTest::newRow("budget vs actual member without actual is left out")
            << QByteArray(
                   R"({"monthly":[],"income":7,"budget_vs_actual":{"A":{"planned":1},"B":{"planned":1,"actual":2}}})")
            << true << QList<double>() << 7.0 << 0.0 << QStringList{"B"};
        // A planned figure in quotes is not converted to a number. It costs only its own category,
        // whereas a quoted income fails the whole reply.
        QTest::newRow("budget vs actual figure as text is left out")
            << QByteArray(
                   R"({"monthly":[],"budget_vs_actual":{"A":{"planned":"1","actual":2},"B":{"planned":1,"actual":2}}})")
            << true << QList<double>() << 0.0 << 0.0 << QStringList{"B"};
        // A member that is no object at all, here a number and a null, is dropped in the same way
        // as one with a bad figure.
        QTest::newRow("budget vs actual member as number is left out")
            << QByteArray(
                   R"({"monthly":[],"budget_vs_actual":{"B":{"planned":1,"actual":2},"A":3,"C":null}})")
            << true << QList<double>() << 0.0 << 0.0 << QStringList{"B"};

        // Adds a row that must not decode; the values after the false are fillers, as the test
        // returns before comparing them.
        const auto fails = [](const char* name, const QByteArray& json) {
            QTest::newRow(name) << json << false << QList<double>() << 0.0 << 0.0 << QStringList();
        };
        fails("no monthly", R"({"income":1})");
        fails("null monthly", R"({"monthly":null})");
        fails("monthly with a text", R"({"monthly":[1,"2"]})");
        fails("income as digits text", R"({"monthly":[],"income":"5000"})");
        // The balances, weekly and total_planned have no column here, but a wrong type in them
        // still fails the reply.
        fails("current balance as text", R"({"monthly":[],"current_balance":"1"})");
        fails("weekly holding a text", R"({"monthly":[],"weekly":[1,"x"]})");
        // Leaving out applies to single categories inside the object. When the member itself is an
        // array, the whole reply fails.
        fails("budget vs actual as array", R"({"monthly":[],"budget_vs_actual":[]})");
        fails("total planned as bool", R"({"monthly":[],"total_planned":true})");
    }

    void analyticsFromJson() {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        // The order is read from the same bytes that are decoded, and handed to fromJson() beside
        // the sorted object. This also runs for rows where the member is absent, null or an array,
        // so the reader must cope with those.
        const QStringList order = jsonMemberKeyOrder(json, QStringLiteral("budget_vs_actual"));
        if (!decodes) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, AnalyticsSummary::fromJson(object(json), order));
            return;
        }
        const AnalyticsSummary summary = AnalyticsSummary::fromJson(object(json), order);
        QTEST(summary.monthly(), "monthly");
        QTEST(summary.income(), "income");
        QTEST(summary.expenses(), "expenses");
        QStringList categories;
        // Only the names are gathered here, to check order and omissions; the planned and actual
        // figures have their own test below.
        for (const BudgetVsActualEntry& member : summary.budgetVsActual())
            categories.append(member.category);
        QTEST(categories, "categories");
    }

    void budgetVsActualKeepsEachMemberValue() {
        // B stands before A, so sorted keys would show up as a wrong order, and the four figures
        // differ, so swapped or misplaced values would show as well.
        const QByteArray json =
            R"({"monthly":[],"budget_vs_actual":{"B":{"planned":1,"actual":0.5},"A":{"planned":2,"actual":3}}})";
        const AnalyticsSummary summary = AnalyticsSummary::fromJson(
            object(json), jsonMemberKeyOrder(json, QStringLiteral("budget_vs_actual")));
        QCOMPARE(summary.budgetVsActual(),
                 (AnalyticsSummary::BudgetVsActual{{"B", 1.0, 0.5}, {"A", 2.0, 3.0}}));
    }

    void budgetVsActualLogsEachMemberLeftOut() {
        const QByteArray json =
            R"({"monthly":[],"budget_vs_actual":{"A":3,"B":{"planned":1,"actual":2},"C":{"actual":1}}})";
        // The capture has to exist before decoding starts, because the messages are written while
        // fromJson() runs. The decoded summary itself is not needed.
        const LogCapture log;
        AnalyticsSummary::fromJson(object(json),
                                   jsonMemberKeyOrder(json, QStringLiteral("budget_vs_actual")));
        const QStringList lines = log.messages(QStringLiteral("mivora.analytics"));
        // Of three categories, A is a number and C has no planned figure, so two lines are
        // expected and the valid B logs nothing. A wrong count ends the test here, which keeps the
        // indexing below within range.
        QCOMPARE(lines.size(), 2);
        // Lines come in reply order. Each must name its category in quotes, and the one for C must
        // also name the missing figure; on failure all lines are printed.
        QVERIFY2(lines[0].contains(u"\"A\"") && lines[1].contains(u"\"C\"") && lines[1].contains(u"planned"),
                 qPrintable(lines.join(u'\n')));
    }

    void journalEntryFromJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shownTime");

        // The shown time is day, month, year, hour and minute; seconds are dropped, so 14:07:09
        // reads 14:07. The label is a fixed French text chosen by the action code.
        QTest::newRow("budget changed")
            << QByteArray(
                   R"({"id":7,"action_type":"UPDATE_BUDGET","description":"Loyer","timestamp":"2024-03-05T14:07:09"})")
            << int(JournalEntry::UpdateBudget) << "Modif. Budget"
            << "Loyer"
            << "05/03/2024 14:07";
        // Action codes are matched by exact case, and an unknown one gives Info rather than an
        // error. A timestamp without a time is shown as midnight.
        QTest::newRow("code in lower case is Info")
            << QByteArray(
                   R"({"action_type":"create_transaction","description":"x","timestamp":"2024-03-05"})")
            << int(JournalEntry::Info) << "Info"
            << "x"
            << "05/03/2024 00:00";
        // A missing description is empty text. The Z marks UTC, so 14:07 is shown as 17:07 local
        // time; a run in another time zone would not match.
        QTest::newRow("no description")
            << QByteArray(R"({"action_type":"DELETE_TRANSACTION","timestamp":"2024-03-05T14:07:00Z"})")
            << int(JournalEntry::DeleteTransaction) << "Suppr. Transaction"
            << ""
            << "05/03/2024 17:07";
        // The suite runs three hours east of UTC.
        QTest::newRow("UTC shown in local time, into the next year")
            << QByteArray(R"({"action_type":"CREATE_BUDGET","timestamp":"2024-12-31T23:30:00Z"})")
            << int(JournalEntry::CreateBudget) << "Ajout Budget"
            << ""
            << "01/01/2025 02:30";
        // The time goes through UTC: 01:15 at +01:00 is 00:15 UTC, which is 03:15 three hours
        // further east.
        QTest::newRow("another offset shown in local time")
            << QByteArray(R"({"action_type":"CREATE_TRANSACTION","timestamp":"2024-03-05T01:15:00+01:00"})")
            << int(JournalEntry::CreateTransaction) << "Ajout Transaction"
            << ""
            << "05/03/2024 03:15";
        // Neither a numeric action code nor an unreadable timestamp makes the entry fail. It
        // becomes Info with no time shown, so one odd entry does not stop decoding.
        QTest::newRow("timestamp not a date")
            << QByteArray(R"({"action_type":42,"timestamp":"hier"})") << int(JournalEntry::Info) << "Info"
            << ""
            << "";
    }

    void journalEntryFromJson() {
        QFETCH(QByteArray, json);
        const JournalEntry entry = JournalEntry::fromJson(object(json));
        // The kind is compared as an int because its column is one, and QTEST needs both sides to
        // have the same type.
        QTEST(int(entry.kind), "kind");
        QTEST(entry.label, "label");
        QTEST(entry.description, "description");
        QTEST(entry.shownTime, "shownTime");
    }

    // Only an import that still stands offers to be undone from its entry.
    void journalImportEntryOffersItsUndo_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("importId");
        QTest::addColumn<bool>("undoable");

        // Undo is offered when an import entry carries an import object whose undone is false. The
        // rows of this table have no timestamp, which does not stop decoding.
        QTest::newRow("import standing")
            << QByteArray(R"({"action_type":"IMPORT_TRANSACTIONS","description":"Import de 3 transactions )"
                          R"(depuis a.ofx","import":{"id":7,"count":3,"undone":false}})")
            << int(JournalEntry::ImportTransactions) << qint64(7) << true;
        // The import id is still read after the undo, so an id other than 0 does not by itself
        // mean that undo is possible.
        QTest::newRow("import undone")
            << QByteArray(
                   R"({"action_type":"IMPORT_TRANSACTIONS","import":{"id":7,"count":3,"undone":true}})")
            << int(JournalEntry::ImportTransactions) << qint64(7) << false;
        // The undo's entry names the same import 7 but has its own kind, and it offers no further
        // undo.
        QTest::newRow("the undo's own entry")
            << QByteArray(R"({"action_type":"UNDO_IMPORT","import":{"id":7,"count":3,"undone":true}})")
            << int(JournalEntry::UndoImport) << qint64(7) << false;
        // Without import details the id falls back to 0 and nothing can be undone, though the kind
        // still says import.
        QTest::newRow("import without its member")
            << QByteArray(R"({"action_type":"IMPORT_TRANSACTIONS"})") << int(JournalEntry::ImportTransactions)
            << qint64(0) << false;
        // An array where an object is expected is treated like a missing member, not as a decoding
        // error.
        QTest::newRow("import member of the wrong shape")
            << QByteArray(R"({"action_type":"IMPORT_TRANSACTIONS","import":[7]})")
            << int(JournalEntry::ImportTransactions) << qint64(0) << false;
    }

    void journalImportEntryOffersItsUndo() {
        QFETCH(QByteArray, json);
        const JournalEntry entry = JournalEntry::fromJson(object(json));
        QTEST(int(entry.kind), "kind");
        QTEST(entry.importId, "importId");
        QTEST(entry.importUndoable(), "undoable");
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
