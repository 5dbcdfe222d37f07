/*
 * Checks the contrast arithmetic and then the colours the themes are made of. The first tests pin
 * `Contrast` to known results: the ratio of two colours, the blending of a translucent fill, and
 * the smallest lightness change that reaches a minimum. The later ones build light and dark themes
 * and measure them with the same functions. For the full check, textPairs() lists which role is
 * drawn on which fills, shown() flattens those fills into one opaque colour, and one data row is
 * made for every accent, appearance and pair.
 */
#include "features/settings/app_color.h"
#include "theme/app_theme.h"
#include "theme/contrast.h"

#include <QTest>

namespace {
// Reads a theme colour by its property name, so that the table below can name roles as plain
// strings. indexOfProperty() gives -1 for a name it does not know; in debug builds the assertion
// stops there with the misspelt name, before the index is used.
QColor role(const ThemeData& theme, const char* name) {
    const QMetaObject& meta = ThemeData::staticMetaObject;
    const int index = meta.indexOfProperty(name);
    Q_ASSERT_X(index >= 0, "role", name);
    return meta.property(index).readOnGadget(&theme).value<QColor>();
}

// What the screen shows for a stack of fills named from the top down; the last must be opaque.
// "picture" stands for the brightest picture the banner can show.
QColor shown(const ThemeData& theme, const QList<const char*>& layers) {
    // Starts as an invalid colour, which marks that nothing has been laid down yet. The list is
    // walked backwards, from the bottom fill up: for {"cardFill", "background"} the background is
    // taken as it is, then cardFill is blended over it.
    QColor result;
    for (auto layer = layers.crbegin(); layer != layers.crend(); ++layer) {
        // "picture" is no property of the theme, so it has to be caught before role() looks it up.
        // White stands in for it as the worst case behind light text.
        const QColor fill = qstrcmp(*layer, "picture") == 0 ? QColor(Qt::white) : role(theme, *layer);
        result = result.isValid() ? Contrast::over(fill, result) : fill;
    }
    return result;
}

// One line of the table: the role the text is drawn in, the fills behind it from the top down, and
// the lowest ratio allowed. A translucent fill needs an opaque one after it in `layers`.
struct Pair {
    const char* text;
    QList<const char*> layers;
    double minimum;
};

// Every text role with the fills it is drawn on.
const QList<Pair>& textPairs() {
    // Built on the first call and shared afterwards. A role or a fill added to the theme is
    // checked only once it has a line here.
    static const QList<Pair> pairs{
        {"onBackground", {"background"}, Contrast::normal},
        {"onBackground", {"surface"}, Contrast::normal},
        {"onBackground", {"cardFill", "background"}, Contrast::normal},
        {"onSurface", {"surface"}, Contrast::normal},
        {"onSurface", {"cardFill", "background"}, Contrast::normal},
        {"onSurface", {"tableHeadingFill"}, Contrast::normal},
        {"strongText", {"background"}, Contrast::normal},
        {"bodyText", {"background"}, Contrast::normal},
        {"topBarForeground", {"background"}, Contrast::normal},
        {"neutralText", {"background"}, Contrast::normal},
        {"neutralText", {"surface"}, Contrast::normal},
        {"neutralText", {"cardFill", "background"}, Contrast::normal},
        {"neutralText", {"fieldFill"}, Contrast::normal},
        {"primaryText", {"background"}, Contrast::normal},
        {"primaryText", {"surface"}, Contrast::normal},
        {"primaryText", {"cardFill", "background"}, Contrast::normal},
        {"primaryText", {"fieldFill"}, Contrast::normal},
        {"onPrimary", {"primary"}, Contrast::normal},
        {"onPrimary", {"gradientEnd", "background"}, Contrast::normal},
        {"onError", {"error"}, Contrast::normal},
        {"errorText", {"background"}, Contrast::normal},
        {"errorText", {"surface"}, Contrast::normal},
        {"errorText", {"errorContainer", "background"}, Contrast::normal},
        {"errorText", {"errorContainer", "surface"}, Contrast::normal},
        {"incomeText", {"background"}, Contrast::normal},
        {"incomeText", {"cardFill", "background"}, Contrast::normal},
        {"incomeText", {"tableHeadingFill"}, Contrast::normal},
        {"expenseText", {"background"}, Contrast::normal},
        {"expenseText", {"cardFill", "background"}, Contrast::normal},
        {"expenseText", {"tableHeadingFill"}, Contrast::normal},
        {"warningText", {"background"}, Contrast::normal},
        {"warningText", {"cardFill", "background"}, Contrast::normal},
        {"onNotice", {"noticeFill"}, Contrast::normal},
        {"bannerText", {"bannerOverlay", "picture"}, Contrast::large},
        {"bannerText", {"bannerOverlay", "background"}, Contrast::large},
        {"bannerAccentText", {"bannerOverlay", "picture"}, Contrast::normal},
        {"bannerAccentText", {"bannerOverlay", "background"}, Contrast::normal},
        // The red glyph of the sign-in buttons, 20 px and bold.
        {"error", {"background"}, Contrast::large},
        // The keyboard focus ring around a control, on every background controls sit on; on a primary
        // fill it is drawn in onPrimary, checked above at the stricter text minimum.
        {"focusRing", {"background"}, Contrast::large},
        {"focusRing", {"surface"}, Contrast::large},
        {"focusRing", {"cardFill", "background"}, Contrast::large},
        {"focusRing", {"fieldFill"}, Contrast::large},
    };
    return pairs;
}
} // namespace

class TestThemeContrast : public QObject {
    Q_OBJECT

private slots:
    void knownRatios_data() {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("expected");

        // QColor::fromRgb() ignores the alpha byte, so 0x000000 is opaque black here and not a
        // transparent colour.
        const auto rgb = [](QRgb value) { return QColor::fromRgb(value); };
        QTest::newRow("black on white") << rgb(0x000000) << rgb(0xFFFFFF) << 21.0;
        QTest::newRow("same colour") << rgb(0x3B82F6) << rgb(0x3B82F6) << 1.0;
        QTest::newRow("old grey on white") << rgb(0x9E9E9E) << rgb(0xFFFFFF) << 2.68;
        QTest::newRow("white on the default green") << rgb(0xFFFFFF) << rgb(0x13EC92) << 1.56;
        QTest::newRow("order does not matter") << rgb(0xFFFFFF) << rgb(0x767676) << 4.54;
    }

    void knownRatios() {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, expected);
        // The expected ratios are rounded to two decimals, hence the tolerance. The swapped call
        // below must give the same value, since the ratio divides the lighter colour by the darker
        // one whichever comes first.
        QVERIFY(qAbs(Contrast::ratio(first, second) - expected) < 0.01);
        QCOMPARE(Contrast::ratio(second, first), Contrast::ratio(first, second));
    }

    void translucentFillIsBlendedOverWhatIsBehind() {
        // Alpha 0x80 is 128/255, a little over half, so black leaves 127/255 of the white: 127 and
        // not 128.
        QCOMPARE(Contrast::over(QColor::fromRgba(0x80000000), Qt::white).rgb(), qRgb(127, 127, 127));
        // Worked for the red channel: 0x1E is 30 and 0x10 is 16, so 30 × 128/255 + 16 × 127/255 is
        // about 23.03, giving 23.
        QCOMPARE(Contrast::over(QColor::fromRgba(0x801E293B), QColor::fromRgb(0x10221A)).rgb(),
                 qRgb(23, 38, 43));
        QCOMPARE(Contrast::over(QColor::fromRgb(0x3B82F6), Qt::black).rgb(), qRgb(0x3B, 0x82, 0xF6));
    }

    // "Just enough": the corrected colour keeps its hue, reaches the minimum and barely passes it,
    // where black or white would overshoot by far.
    void reachingMovesTheLightnessJustEnough_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("darker");

        const auto rgb = [](QRgb value) { return QColor::fromRgb(value); };
        QTest::newRow("green on the light page") << rgb(0x13EC92) << rgb(0xF6F8F7) << true;
        QTest::newRow("grey on white") << rgb(0x9E9E9E) << rgb(0xFFFFFF) << true;
        QTest::newRow("orange on white") << rgb(0xFF9800) << rgb(0xFFFFFF) << true;
        QTest::newRow("blue on the dark page") << rgb(0x3B82F6) << rgb(0x1E293B) << false;
        QTest::newRow("red on the dark page") << rgb(0xEF4444) << rgb(0x10221A) << false;
    }

    void reachingMovesTheLightnessJustEnough() {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(bool, darker);

        const QColor reached = Contrast::reaching(colour, {background}, Contrast::normal);
        const double ratio = Contrast::ratio(reached, background);
        // The upper bound is what proves "just enough": plain black on a light page would meet the
        // minimum as well, but land far above this window.
        QVERIFY2(ratio >= Contrast::normal && ratio < Contrast::normal + 0.15,
                 qPrintable(QString::number(ratio)));
        QCOMPARE(reached.lightness() < colour.lightness(), darker);
        // A grey has no hue to compare, so only coloured rows are checked. The three degrees leave
        // room for the rounding to 8-bit channels.
        if (colour.hslSaturation() > 0)
            QVERIFY(qAbs(reached.hslHue() - colour.hslHue()) <= 3);
    }

    void colourThatAlreadyReadsIsKept() {
        const QColor slate = QColor::fromRgb(0x1E293B);
        // With several backgrounds the colour has to read on each of them before it is returned
        // unchanged.
        QCOMPARE(Contrast::reaching(slate, {Qt::white, QColor::fromRgb(0xF6F8F7)}, Contrast::normal), slate);
    }

    // Decided for the product: text on the primary fill is black for every accent the settings offer.
    void textOnEveryAccentIsBlack() {
        for (const AppColor& accent : AppColor::choices()) {
            QCOMPARE(AppTheme::lightTheme(accent.color).onPrimary, QColor(Qt::black));
            QCOMPARE(AppTheme::darkTheme(accent.color).onPrimary, QColor(Qt::black));
        }
    }

    void textOnPicksTheBetterOfBlackAndWhite() {
        const ThemeData dark = AppTheme::darkTheme(QColor::fromRgb(0x13EC92));
        QCOMPARE(dark.textOn(QColor::fromRgb(0x0F172A)), QColor(Qt::white));
        QCOMPARE(dark.textOn(QColor::fromRgb(0xF1F5F9)), QColor(Qt::black));
        // A translucent fill counts with the dark page showing through it.
        QCOMPARE(dark.textOn(QColor::fromRgba(0x20FFFFFF)), QColor(Qt::white));
    }

    void primaryTextIsDarkenedOnlyWhereItMustBe() {
        const QColor green = QColor::fromRgb(0x13EC92);
        const ThemeData light = AppTheme::lightTheme(green);
        QVERIFY(light.primaryText.lightness() < green.lightness());
        // Only the text role is corrected. The fill keeps the accent exactly as chosen, and on the
        // dark page the green already reads, so there the text keeps it too.
        QCOMPARE(light.primary, green);
        QCOMPARE(AppTheme::darkTheme(green).primaryText, green);
    }

    void everyTextPairIsReadable_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("minimum");

        for (const AppColor& accent : AppColor::choices()) {
            for (const bool dark : {false, true}) {
                const ThemeData theme =
                    dark ? AppTheme::darkTheme(accent.color) : AppTheme::lightTheme(accent.color);
                for (const Pair& pair : textPairs()) {
                    // The themes are built here, while the rows are made, so the test function
                    // receives finished opaque colours and needs no theme.
                    const QColor background = shown(theme, pair.layers);
                    const QString name = QStringLiteral("%1 %2 %3 on %4")
                                             .arg(accent.name, dark ? "dark" : "light", pair.text,
                                                  QString::fromLatin1(pair.layers.first()));
                    // The last fill is part of the name because the first alone is not unique:
                    // bannerOverlay appears over "picture" and over "background". The text colour
                    // is blended over the flattened background too, as a text role may itself be
                    // translucent.
                    QTest::newRow(qPrintable(name + (pair.layers.size() > 1
                                                         ? QStringLiteral(" over ") + pair.layers.last()
                                                         : QString())))
                        << Contrast::over(role(theme, pair.text), background) << background << pair.minimum;
                }
            }
        }
    }

    void everyTextPairIsReadable() {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, minimum);
        const double ratio = Contrast::ratio(text, background);
        // The message gives both colours and the ratio reached, which the row name, made of roles,
        // does not show.
        QVERIFY2(
            ratio >= minimum,
            qPrintable(
                QStringLiteral("%1 on %2: %3:1").arg(text.name(), background.name()).arg(ratio, 0, 'f', 2)));
    }
};

QTEST_MAIN(TestThemeContrast)
#include "tst_theme_contrast.moc"
