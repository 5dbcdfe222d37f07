/*
 * Checks the address of the generated avatar picture: each row gives a first name and a colour,
 * and the string built on one fixed base address must match to the letter. The name travels
 * percent-encoded as UTF-8, the colour as six lower-case hex digits.
 */
#include "env/avatar_address.h"

#include <QTest>

using OptionalName = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalName)

class TestAvatar : public QObject {
    Q_OBJECT

private slots:
    void addressTable_data() {
        QTest::addColumn<OptionalName>("firstName");
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QString>("address");

        // The constant has alpha first: the FF is dropped and 13ec92 is what reaches the address.
        const QColor green = QColor::fromRgba(0xFF13EC92);
        QTest::newRow("no profile asks for User")
            << OptionalName() << green << "https://avatars.test/api/?name=User&background=13ec92&color=fff";
        // A name that is present but empty is kept as it is; the User fallback is for an optional
        // without a value.
        QTest::newRow("empty first name asks for an empty name")
            << OptionalName(QString()) << green
            << "https://avatars.test/api/?name=&background=13ec92&color=fff";
        QTest::newRow("space and ampersand stay one value")
            << OptionalName(QStringLiteral("Jean & Marie")) << green
            << "https://avatars.test/api/?name=Jean%20%26%20Marie&background=13ec92&color=fff";
        QTest::newRow("accented name")
            << OptionalName(QStringLiteral("Hélène")) << green
            << "https://avatars.test/api/?name=H%C3%A9l%C3%A8ne&background=13ec92&color=fff";
        QTest::newRow("blue primary") << OptionalName(QStringLiteral("Rivo")) << QColor::fromRgba(0xFF3B82F6)
                                      << "https://avatars.test/api/?name=Rivo&background=3b82f6&color=fff";
    }

    void addressTable() {
        QFETCH(OptionalName, firstName);
        QFETCH(QColor, primary);
        QFETCH(QString, address);
        QCOMPARE(AvatarAddress::build(QStringLiteral("https://avatars.test"), firstName, primary), address);
    }
};

QTEST_MAIN(TestAvatar)
#include "tst_avatar.moc"
