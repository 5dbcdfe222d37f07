#include "journal_style.h"

namespace {
struct Style {
    const char16_t* glyph;
    QRgb colour;
};

constexpr Style add{u"\ue148", 0xFF4CAF50};
constexpr Style pencil{u"\ue3c9", 0xFFFF9800};
constexpr Style bin{u"\ue92e", 0xFFF44336};
constexpr Style wallet{u"\ue850", 0xFF009688};
constexpr Style notePencil{u"\ue745", 0xFFFFC107};
constexpr Style moneyOff{u"\ue25c", 0xFFFF5722};
constexpr Style info{u"\ue88f", 0xFF2196F3};
constexpr Style rowPencil{u"\ue3c9", 0xFF2196F3};

Style screenStyle(JournalEntry::Kind kind) {
    switch (kind) {
    case JournalEntry::CreateTransaction:
        return add;
    case JournalEntry::UpdateTransaction:
        return pencil;
    case JournalEntry::DeleteTransaction:
        return bin;
    case JournalEntry::CreateBudget:
        return wallet;
    case JournalEntry::UpdateBudget:
        return notePencil;
    case JournalEntry::DeleteBudget:
        return moneyOff;
    case JournalEntry::Info:
        break;
    }
    return info;
}

Style rowStyle(const QString& kind) {
    if (kind == QLatin1String("create") || kind.startsWith(QLatin1String("CREATE_")))
        return add;
    if (kind == QLatin1String("update") || kind.startsWith(QLatin1String("UPDATE_")))
        return rowPencil;
    return bin;
}
} // namespace

QString JournalStyle::screenGlyph(JournalEntry::Kind kind) {
    return QString::fromUtf16(screenStyle(kind).glyph);
}

QColor JournalStyle::screenColor(JournalEntry::Kind kind) {
    return QColor::fromRgba(screenStyle(kind).colour);
}

QString JournalStyle::rowGlyph(const QString& kind) {
    return QString::fromUtf16(rowStyle(kind).glyph);
}

QColor JournalStyle::rowColor(const QString& kind) {
    return QColor::fromRgba(rowStyle(kind).colour);
}
