/*
 * Draws the transactions as a paginated PDF table. writeTransactionsPdf sets up the page, asks
 * PdfTable how many lines fit, then takes one slot for each row and one for the TOTAL, beginning a
 * new page when the slots run out. PdfTable keeps a vertical cursor, m_y, which beginPage resets
 * and the rows move down, so the drawing calls have to come in page order. Row heights are fixed,
 * which lets the page count be printed before the rows have been read.
 */
#include "transactions_pdf.h"

#include "format/currency_formatter.h"
#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
// At 72 dots per inch one device unit is one typographic point.
constexpr int pointsPerInch = 72;
constexpr qreal marginMm = 15;

constexpr qreal titleSize = 18;
constexpr qreal headingTextSize = 10;
constexpr qreal tableTextSize = 9;
constexpr qreal totalTextSize = 11;
constexpr qreal footerTextSize = 8;

constexpr qreal titleHeight = 30;
constexpr qreal headingLineHeight = 15;
constexpr int headingLines = 4;
constexpr qreal headingGap = 14;
// 30 + 4 * 15 + 14 = 104 points. pagination() takes this off the first page and drawTitleBlock()
// puts the cursor there, so both agree on where the table begins.
constexpr qreal titleBlockHeight = titleHeight + headingLines * headingLineHeight + headingGap;
constexpr qreal columnHeadingHeight = 22;
constexpr qreal rowHeight = 18;
constexpr qreal footerHeight = 24;
constexpr qreal cellPadding = 4;

struct Column {
    const char16_t* title;
    qreal share; // of the table's width
    Qt::Alignment alignment;
};

// The shares add up to 1, so the columns fill the width. Drawing code refers to columns by index,
// so a change of order has to be carried into drawRow, drawTotal and drawCategory.
constexpr std::array<Column, 4> columns{{
    {u"Date", 0.24, Qt::AlignLeft},
    {u"Catégorie", 0.32, Qt::AlignLeft},
    {u"Montant", 0.22, Qt::AlignRight},
    {u"Solde", 0.22, Qt::AlignRight},
}};

// The trailing space is measured with the sign and so makes the gap before the label.
const QString imprevuMarker = QStringLiteral("⚠ ");

// The screen's meaning colours and roles, as the light appearance makes them readable on white.
struct Palette {
    QColor text;
    QColor secondaryText;
    QColor headingFill;
    QColor divider;
    QColor income;
    QColor expense;
    QColor warning;
};

// The values fill Palette by position, so their order must match its fields.
Palette palette() {
    const ThemeData theme = AppTheme::lightTheme(QColor::fromRgba(AppTheme::defaultPrimary));
    return {theme.strongText, theme.neutralText, theme.tableHeadingFill, theme.divider,
            theme.incomeText, theme.expenseText, theme.warningText};
}

QFont font(qreal pointSize, QFont::Weight weight = QFont::Normal) {
    QFont f(QStringLiteral("Manrope"));
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    return f;
}

// Gives an expense a minus sign, so that adding the rows yields income less expenses.
double signedAmount(const Transaction& record) {
    return record.type() == TransactionType::Income ? record.amount() : -record.amount();
}

// Rows per page follow from fixed heights, so the page count is known before the first page is drawn.
struct Pagination {
    int firstPageSlots;
    int otherPageSlots;

    int pageCount(int lines) const {
        if (lines <= firstPageSlots)
            return 1;
        // Rounds the lines left after the first page up to whole pages. With 33 and 39 slots, 72
        // lines give 1 + (39 + 38) / 39 = 2 pages and 73 give 1 + (40 + 38) / 39 = 3.
        return 1 + (lines - firstPageSlots + otherPageSlots - 1) / otherPageSlots;
    }
};

class PdfTable {
public:
    // The writer's resolution and page layout must be set beforehand, because its width and height
    // are read once here. The heading is kept by reference and has to outlive the table.
    PdfTable(QPdfWriter& writer, const PdfHeading& heading)
        : m_writer(writer)
        , m_heading(heading)
        , m_colours(palette())
        , m_width(writer.width())
        , m_height(writer.height()) {
        // Each column starts where the one before it ends: on a width of 500 the starts are 0,
        // 120, 280 and 390.
        qreal x = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            m_columnX[i] = x;
            m_columnWidth[i] = columns[i].share * m_width;
            x += m_columnWidth[i];
        }
    }

    // A4 less the 15 mm margins is about 757 points high, so the body is about 757 - 22 - 24 =
    // 711. That gives floor((711 - 104) / 18) = 33 slots on the first page and floor(711 / 18) =
    // 39 on the others. Rounding down keeps the last row clear of the footer.
    Pagination pagination() const {
        const qreal body = m_height - columnHeadingHeight - footerHeight;
        return {static_cast<int>(std::floor((body - titleBlockHeight) / rowHeight)),
                static_cast<int>(std::floor(body / rowHeight))};
    }

    // Draws everything above the first row of page `page`, and its foot.
    void beginPage(QPainter& painter, int page, int pageCount) {
        // The writer starts with its first page open, so only later pages ask for one.
        if (page > 1)
            m_writer.newPage();
        m_y = 0;
        if (page == 1)
            drawTitleBlock(painter);
        drawColumnHeadings(painter);
        drawFooter(painter, page, pageCount);
    }

    void drawRow(QPainter& painter, const TransactionRow& row) {
        const Transaction& record = row.record;
        const bool income = record.type() == TransactionType::Income;
        // The font is set before the cells because drawCell and drawCategory measure with the
        // painter's current one.
        painter.setFont(font(tableTextSize));
        drawCell(painter, 0, record.date().toString(QStringLiteral("dd/MM/yyyy HH:mm")), m_colours.text);
        drawCategory(painter, record);
        painter.setFont(font(tableTextSize, QFont::Bold));
        drawCell(painter, 2,
                 (income ? u'+' : u'-') + CurrencyFormatter::format(m_heading.currency, record.amount()),
                 income ? m_colours.income : m_colours.expense);
        drawCell(painter, 3, CurrencyFormatter::format(m_heading.currency, row.balance),
                 row.balance >= 0 ? m_colours.income : m_colours.expense);
        finishRow(painter, m_colours.divider);
    }

    // Takes the same height as a row, so the pagination can count it as one. The line goes over
    // the last row's divider and sets the TOTAL apart.
    void drawTotal(QPainter& painter, double total) {
        painter.setPen(QPen(m_colours.text, 1));
        painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        painter.setFont(font(tableTextSize, QFont::Bold));
        drawCell(painter, 0, QStringLiteral("TOTAL"), m_colours.text);
        painter.setFont(font(totalTextSize, QFont::Bold));
        drawCell(painter, 2, CurrencyFormatter::format(m_heading.currency, total),
                 total >= 0 ? m_colours.income : m_colours.expense);
        m_y += rowHeight;
    }

private:
    void drawTitleBlock(QPainter& painter) {
        painter.setPen(m_colours.text);
        painter.setFont(font(titleSize, QFont::Bold));
        painter.drawText(QRectF(0, 0, m_width, titleHeight), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Transactions"));
        const QString category = m_heading.category.isEmpty() ? QStringLiteral("Toutes") : m_heading.category;
        const std::array<QString, headingLines> lines{
            QStringLiteral("Période : ") + m_heading.period,
            QStringLiteral("Catégorie : ") + category,
            QStringLiteral("Utilisateur : ") + m_heading.userName,
            QStringLiteral("Exporté le : ") + m_heading.exportDate.toString(QStringLiteral("dd/MM/yyyy")),
        };
        painter.setFont(font(headingTextSize));
        // Measured against the writer rather than the screen, so the cut matches the width the
        // text takes on the page.
        const QFontMetricsF metrics(painter.font(), &m_writer);
        qreal y = titleHeight;
        for (const QString& text : lines) {
            painter.drawText(QRectF(0, y, m_width, headingLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(text, Qt::ElideRight, m_width));
            y += headingLineHeight;
        }
        // y stops at 90; the cursor goes on to 104 to leave the heading gap.
        m_y = titleBlockHeight;
    }

    void drawColumnHeadings(QPainter& painter) {
        painter.fillRect(QRectF(0, m_y, m_width, columnHeadingHeight), m_colours.headingFill);
        painter.setFont(font(tableTextSize, QFont::Bold));
        for (std::size_t i = 0; i < columns.size(); ++i)
            drawCell(painter, i, QString::fromUtf16(columns[i].title), m_colours.text, columnHeadingHeight);
        // Moved only after the cells are drawn, since cellRect places them from m_y.
        m_y += columnHeadingHeight;
        painter.setPen(QPen(m_colours.divider, 1));
        painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
    }

    // Placed from the bottom edge, so m_y is left alone. The painter's pen and font do change, and
    // the drawing that follows sets its own.
    void drawFooter(QPainter& painter, int page, int pageCount) {
        painter.setPen(m_colours.secondaryText);
        painter.setFont(font(footerTextSize));
        painter.drawText(QRectF(0, m_height - footerHeight, m_width, footerHeight),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Page %1 / %2").arg(page).arg(pageCount));
    }

    // The marker in the warning colour, then the label in what is left of the column.
    void drawCategory(QPainter& painter, const Transaction& record) {
        QRectF cell = cellRect(1, rowHeight);
        const QFontMetricsF metrics(painter.font(), &m_writer);
        if (record.isImprevu()) {
            painter.setPen(m_colours.warning);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, imprevuMarker);
            // Moving the left edge also narrows the cell, so a long label is still cut inside the
            // column.
            cell.setLeft(cell.left() + metrics.horizontalAdvance(imprevuMarker));
        }
        painter.setPen(m_colours.text);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(record.category(), Qt::ElideRight, cell.width()));
    }

    void drawCell(QPainter& painter, std::size_t column, const QString& text, const QColor& colour,
                  qreal height = rowHeight) {
        const QRectF cell = cellRect(column, height);
        const QFontMetricsF metrics(painter.font(), &m_writer);
        painter.setPen(colour);
        painter.drawText(cell, columns[column].alignment | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, cell.width()));
    }

    // The padding comes off both sides: a column 110 wide leaves 102 for text.
    QRectF cellRect(std::size_t column, qreal height) const {
        return QRectF(m_columnX[column] + cellPadding, m_y, m_columnWidth[column] - 2 * cellPadding, height);
    }

    // Moves the cursor first, so the divider lies on the row's lower edge, where the next row
    // begins.
    void finishRow(QPainter& painter, const QColor& divider) {
        m_y += rowHeight;
        painter.setPen(QPen(divider, 0.5));
        painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
    }

    QPdfWriter& m_writer;
    const PdfHeading& m_heading;
    const Palette m_colours;
    const qreal m_width;
    const qreal m_height;
    std::array<qreal, columns.size()> m_columnX{};
    std::array<qreal, columns.size()> m_columnWidth{};
    // Top of the next line to draw, measured from the top of the printable area.
    qreal m_y = 0;
};
} // namespace

bool writeTransactionsPdf(QIODevice& out, const RowSource& rows, int total, const PdfHeading& heading,
                          const ExportProgress& progress) {
    QPdfWriter writer(&out);
    writer.setResolution(pointsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("Transactions"));
    writer.setCreator(QStringLiteral("Mivora"));

    // Declared after the writer, so that on an early return it is destroyed before the device it
    // paints on.
    QPainter painter(&writer);
    PdfTable table(writer, heading);
    const Pagination pagination = table.pagination();
    // The TOTAL line takes the slot after the last row.
    const int pageCount = pagination.pageCount(total + 1);

    int page = 1;
    int slotsLeft = pagination.firstPageSlots;
    table.beginPage(painter, page, pageCount);
    // Called before each row and before the TOTAL. A page begins only when a line needs it: with
    // 33 slots, 33 rows fill the first page and the TOTAL opens the second.
    const auto takeSlot = [&] {
        if (slotsLeft == 0) {
            ++page;
            table.beginPage(painter, page, std::max(page, pageCount));
            slotsLeft = pagination.otherPageSlots;
        }
        --slotsLeft;
    };

    double sum = 0;
    int done = 0;
    while (const std::optional<QList<TransactionRow>> window = rows()) {
        for (const TransactionRow& row : *window) {
            takeSlot();
            table.drawRow(painter, row);
            // Summed from the rows as they are drawn, so the TOTAL agrees with the table even if
            // the list changed since the count was taken.
            sum += signedAmount(row.record);
            if (progress && !progress(++done, total))
                return false;
        }
    }
    takeSlot();
    table.drawTotal(painter, sum);
    // Ending the painter completes the document, so this comes after the last drawing call.
    return painter.end();
}
