/*
 * Checks how a display name, initials and a currency are derived from a user that may be absent or
 * have empty fields. One table holds the three expected texts for each user, and a single test
 * runs all three static functions on it. A separate case covers a null profile pointer.
 */
#include "features/auth/user_profile.h"

#include <QSignalSpy>
#include <QTest>

// Every screen reads the user's name, initials and currency through these rules, so one table here
// stands for all of them.
class TestUserProfile : public QObject {
    Q_OBJECT

private slots:
    void rulesByUser_data() {
        QTest::addColumn<std::optional<User>>("user");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("currency");

        QTest::newRow("no user") << std::optional<User>() << ""
                                 << "U"
                                 << "Ar";
        // The initial is upper-cased but the name is left as typed, and no blank follows it when
        // the last name is missing.
        QTest::newRow("first name only") << std::optional(User("jean", "", "free", "€")) << "jean"
                                         << "J"
                                         << "€";
        QTest::newRow("last name only") << std::optional(User("", "rakoto", "free", "Ar")) << "rakoto"
                                        << "R"
                                        << "Ar";
        QTest::newRow("both") << std::optional(User("Ana", "Rakoto", "free", "Ar")) << "Ana Rakoto"
                              << "AR"
                              << "Ar";
        // The initials come from the first and the last name, not from the words of the first name.
        QTest::newRow("two first names")
            << std::optional(User("Ana Maria", "Rakoto", "free", "Ar")) << "Ana Maria Rakoto"
            << "AR"
            << "Ar";
        // A user whose fields are empty gets the same fallbacks as no user at all: "U" and "Ar".
        QTest::newRow("empty names and currency") << std::optional(User("", "", "free", "")) << ""
                                                  << "U"
                                                  << "Ar";
        // Upper-casing must work beyond ASCII: é and ñ become É and Ñ.
        QTest::newRow("accented") << std::optional(User("éric", "ñuñez", "free", "DH")) << "éric ñuñez"
                                  << "ÉÑ"
                                  << "DH";
    }

    void rulesByUser() {
        QFETCH(std::optional<User>, user);
        // QTEST fetches the named column itself and returns on a mismatch, so the later checks are
        // skipped for that row.
        QTEST(UserProfile::displayNameOf(user), "name");
        QTEST(UserProfile::initialsOf(user), "initials");
        QTEST(UserProfile::currencyOf(user), "currency");
    }

    void withoutAProfileObjectTheCurrencyIsAr() {
        // The cast gives the null a type, so the call takes the pointer form of currencyOf, not
        // the optional one used in rulesByUser.
        QCOMPARE(UserProfile::currencyOf(static_cast<const UserProfile*>(nullptr)), QStringLiteral("Ar"));
    }
};

QTEST_GUILESS_MAIN(TestUserProfile)
#include "tst_user_profile.moc"
