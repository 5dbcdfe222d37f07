/*
 * Gives QML the icon glyphs as one-character strings, together with the font family that draws
 * them. Each property reads a static getter that returns a fixed literal, so the singleton holds
 * no state, and the properties are CONSTANT because nothing can change them. The code points lie
 * in Unicode's Private Use Area, where a character has no meaning of its own: drawn in another
 * font, it shows an empty box or an unrelated sign. A text item therefore has to take both its
 * text and its font family from here.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Glyphs of the "Material Icons" font, named by the role they play on screen.
class AppIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString dashboard READ dashboard CONSTANT)
    Q_PROPERTY(QString wallet READ wallet CONSTANT)
    Q_PROPERTY(QString receiptLong READ receiptLong CONSTANT)
    Q_PROPERTY(QString analytics READ analytics CONSTANT)
    Q_PROPERTY(QString settings READ settings CONSTANT)
    Q_PROPERTY(QString forward READ forward CONSTANT)
    Q_PROPERTY(QString back READ back CONSTANT)
    Q_PROPERTY(QString money READ money CONSTANT)
    Q_PROPERTY(QString pieChart READ pieChart CONSTANT)
    Q_PROPERTY(QString insights READ insights CONSTANT)
    Q_PROPERTY(QString lock READ lock CONSTANT)
    Q_PROPERTY(QString language READ language CONSTANT)
    Q_PROPERTY(QString flash READ flash CONSTANT)
    Q_PROPERTY(QString arrowDown READ arrowDown CONSTANT)
    Q_PROPERTY(QString arrowUp READ arrowUp CONSTANT)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString pdf READ pdf CONSTANT)
    Q_PROPERTY(QString notifications READ notifications CONSTANT)
    Q_PROPERTY(QString rule READ rule CONSTANT)
    Q_PROPERTY(QString calendar READ calendar CONSTANT)
    Q_PROPERTY(QString barChart READ barChart CONSTANT)
    Q_PROPERTY(QString lineChart READ lineChart CONSTANT)
    Q_PROPERTY(QString savings READ savings CONSTANT)
    Q_PROPERTY(QString notFound READ notFound CONSTANT)
    Q_PROPERTY(QString mail READ mail CONSTANT)
    Q_PROPERTY(QString visibility READ visibility CONSTANT)
    Q_PROPERTY(QString visibilityOff READ visibilityOff CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    Q_PROPERTY(QString person READ person CONSTANT)
    Q_PROPERTY(QString expandMore READ expandMore CONSTANT)
    Q_PROPERTY(QString check READ check CONSTANT)
    Q_PROPERTY(QString edit READ edit CONSTANT)
    Q_PROPERTY(QString chevronRight READ chevronRight CONSTANT)
    Q_PROPERTY(QString darkMode READ darkMode CONSTANT)
    Q_PROPERTY(QString logout READ logout CONSTANT)
    Q_PROPERTY(QString privacy READ privacy CONSTANT)
    Q_PROPERTY(QString apple READ apple CONSTANT)
    Q_PROPERTY(QString code READ code CONSTANT)
    Q_PROPERTY(QString history READ history CONSTANT)
    Q_PROPERTY(QString removeCircle READ removeCircle CONSTANT)
    Q_PROPERTY(QString addCircle READ addCircle CONSTANT)
    Q_PROPERTY(QString warning READ warning CONSTANT)
    Q_PROPERTY(QString receipt READ receipt CONSTANT)
    Q_PROPERTY(QString list READ list CONSTANT)
    Q_PROPERTY(QString download READ download CONSTANT)
    Q_PROPERTY(QString upload READ upload CONSTANT)
    Q_PROPERTY(QString undo READ undo CONSTANT)
    Q_PROPERTY(QString chevronLeft READ chevronLeft CONSTANT)
    Q_PROPERTY(QString firstPage READ firstPage CONSTANT)
    Q_PROPERTY(QString lastPage READ lastPage CONSTANT)
    Q_PROPERTY(QString add READ add CONSTANT)
    Q_PROPERTY(QString checkCircle READ checkCircle CONSTANT)
    Q_PROPERTY(QString error READ error CONSTANT)
    Q_PROPERTY(QString deleteBin READ deleteBin CONSTANT)
    Q_PROPERTY(QString addCircleOutline READ addCircleOutline CONSTANT)
    Q_PROPERTY(QString deleteForever READ deleteForever CONSTANT)
    Q_PROPERTY(QString restoreFromTrash READ restoreFromTrash CONSTANT)
    Q_PROPERTY(QString editNote READ editNote CONSTANT)
    Q_PROPERTY(QString moneyOff READ moneyOff CONSTANT)
    Q_PROPERTY(QString info READ info CONSTANT)

public:
    // Has to equal the family name the font is registered under, or Qt substitutes another font.
    // This is not the font of ordinary text, which is ThemeData::fontFamily.
    static QString fontFamily() { return QStringLiteral("Material Icons"); }
    // A new glyph needs a getter here and a Q_PROPERTY line above. The getters are neither slots
    // nor Q_INVOKABLE, so without its property a glyph reads as undefined in QML. C++ code can
    // call them without an instance.
    static QString dashboard() { return QStringLiteral(u"\ue871"); }
    static QString wallet() { return QStringLiteral(u"\ue850"); }
    // A different glyph from receipt(), which is U+E8B0; the two are not interchangeable.
    static QString receiptLong() { return QStringLiteral(u"\uef6e"); }
    static QString analytics() { return QStringLiteral(u"\uef3e"); }
    static QString settings() { return QStringLiteral(u"\ue8b8"); }
    static QString forward() { return QStringLiteral(u"\ue5c8"); }
    // Back and forward are fixed code points, and nothing here swaps them in a right-to-left
    // layout; a screen that mirrors itself has to pick the other one.
    static QString back() { return QStringLiteral(u"\ue5c4"); }
    static QString money() { return QStringLiteral(u"\uef63"); }
    static QString pieChart() { return QStringLiteral(u"\ue6c4"); }
    static QString insights() { return QStringLiteral(u"\uf092"); }
    static QString lock() { return QStringLiteral(u"\ue897"); }
    static QString language() { return QStringLiteral(u"\ue894"); }
    static QString flash() { return QStringLiteral(u"\ue3e7"); }
    // Separate from expandMore(), U+E5CF, though both names suggest pointing down.
    static QString arrowDown() { return QStringLiteral(u"\ue5db"); }
    static QString arrowUp() { return QStringLiteral(u"\ue5d8"); }
    static QString folder() { return QStringLiteral(u"\ue2c7"); }
    static QString pdf() { return QStringLiteral(u"\ue415"); }
    static QString notifications() { return QStringLiteral(u"\ue7f4"); }
    static QString rule() { return QStringLiteral(u"\uf1c2"); }
    static QString calendar() { return QStringLiteral(u"\ue935"); }
    static QString barChart() { return QStringLiteral(u"\ue26b"); }
    static QString lineChart() { return QStringLiteral(u"\ue6e1"); }
    static QString savings() { return QStringLiteral(u"\ue2eb"); }
    static QString notFound() { return QStringLiteral(u"\uea76"); }
    static QString mail() { return QStringLiteral(u"\ue158"); }
    static QString visibility() { return QStringLiteral(u"\ue8f4"); }
    // The pair with visibility() keeps no on or off state. A toggle chooses between the two
    // strings in its own binding, and that condition is what makes the binding update, since the
    // properties never notify.
    static QString visibilityOff() { return QStringLiteral(u"\ue8f5"); }
    static QString close() { return QStringLiteral(u"\ue5cd"); }
    static QString person() { return QStringLiteral(u"\ue7fd"); }
    static QString expandMore() { return QStringLiteral(u"\ue5cf"); }
    static QString check() { return QStringLiteral(u"\ue5ca"); }
    static QString edit() { return QStringLiteral(u"\ue3c9"); }
    // Together with chevronLeft() a separate pair from forward() and back(), with code points of
    // their own.
    static QString chevronRight() { return QStringLiteral(u"\ue5cc"); }
    static QString darkMode() { return QStringLiteral(u"\ue51c"); }
    static QString logout() { return QStringLiteral(u"\ue9ba"); }
    static QString privacy() { return QStringLiteral(u"\uf0dc"); }
    static QString apple() { return QStringLiteral(u"\uea80"); }
    static QString code() { return QStringLiteral(u"\ue86f"); }
    static QString history() { return QStringLiteral(u"\ue889"); }
    static QString removeCircle() { return QStringLiteral(u"\ue15c"); }
    // One digit away from addCircleOutline(), U+E148. A mistyped digit still compiles and shows up
    // only on screen, as another glyph or an empty box.
    static QString addCircle() { return QStringLiteral(u"\ue147"); }
    // Only the glyph: ThemeData::warning shares the name but is a colour, so an icon in the
    // warning colour needs both.
    static QString warning() { return QStringLiteral(u"\ue002"); }
    static QString receipt() { return QStringLiteral(u"\ue8b0"); }
    static QString list() { return QStringLiteral(u"\ue896"); }
    static QString download() { return QStringLiteral(u"\ue2c4"); }
    static QString upload() { return QStringLiteral(u"\ue2c6"); }
    static QString undo() { return QStringLiteral(u"\ue166"); }
    static QString chevronLeft() { return QStringLiteral(u"\ue5cb"); }
    // Moves to the end of a range, unlike chevronLeft(), which has its own code point; lastPage()
    // is the counterpart.
    static QString firstPage() { return QStringLiteral(u"\ue5dc"); }
    static QString lastPage() { return QStringLiteral(u"\ue5dd"); }
    static QString add() { return QStringLiteral(u"\ue145"); }
    static QString checkCircle() { return QStringLiteral(u"\ue86c"); }
    // As with warning(), ThemeData has a colour role of the same name; this one is text.
    static QString error() { return QStringLiteral(u"\ue000"); }
    // `delete` is a C++ keyword, so a getter cannot carry that name. deleteForever() and
    // restoreFromTrash() are further glyphs with their own code points.
    static QString deleteBin() { return QStringLiteral(u"\ue872"); }
    static QString addCircleOutline() { return QStringLiteral(u"\ue148"); }
    static QString deleteForever() { return QStringLiteral(u"\ue92e"); }
    static QString restoreFromTrash() { return QStringLiteral(u"\ue938"); }
    static QString editNote() { return QStringLiteral(u"\ue745"); }
    static QString moneyOff() { return QStringLiteral(u"\ue25c"); }
    static QString info() { return QStringLiteral(u"\ue88f"); }
};
