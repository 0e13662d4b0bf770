/*
 * Prints a BankTableModel as a paged table. printList opens a painter on the printer and measures
 * the paintable area. TablePainter splits that width into columns by their width percentages and
 * reports how many rows fit on a page. paintPage then draws a title with a "Page n of m" counter,
 * a bold heading row, a rule and that page's slice of rows. Row height is the 9-point font's line
 * spacing times 1.25, and printList returns the number of pages printed, or 0 when printing could
 * not start.
 */
#include "views/ListPrinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

#include "views/BankTableModel.h"

namespace {

constexpr double kTitlePoints = 12;
constexpr double kTextPoints = 9;
constexpr double kLineFactor = 1.25;  // line height over the font's line spacing
constexpr double kCellPadding = 0.25; // of a line height, on each side of a cell

struct Column {
    double left;
    double width;
    Qt::Alignment alignment;
};

std::vector<Column> layoutColumns(const BankTableModel& model, double pageWidth)
{
    const auto columnSpecs = model.columnSpecs();
    int total = 0;
    for (const auto& columnSpec : columnSpecs) {
        // Negative percentages count as zero in the total and in each width.
        total += std::max(columnSpec.widthPercent, 0);
    }
    std::vector<Column> columns;
    double left = 0;
    for (const auto& columnSpec : columnSpecs) {
        // For example, percentages 40, 20 and 40 on a 1000-pixel page give widths 400, 200 and
        // 400. When every percentage is zero or below, the page is split equally.
        const double width = total > 0 ? pageWidth * std::max(columnSpec.widthPercent, 0) / total
                                       : pageWidth / static_cast<double>(columnSpecs.size());
        columns.push_back(
            {left, width,
             (columnSpec.alignment == sondrel::Alignment::Right ? Qt::AlignRight : Qt::AlignLeft) |
                 Qt::AlignVCenter});
        // Column lefts are relative to the area, and paintCell adds the area's left edge.
        left += width;
    }
    return columns;
}

class TablePainter {
public:
    TablePainter(QPainter& painter, const BankTableModel& model, const QRectF& area)
        : m_painter(painter), m_model(model), m_area(area),
          m_columns(layoutColumns(model, area.width()))
    {
        m_textFont = painter.font();
        m_textFont.setPointSizeF(kTextPoints);
        m_headingFont = m_textFont;
        m_headingFont.setBold(true);
        m_titleFont = m_headingFont;
        m_titleFont.setPointSizeF(kTitlePoints);
        // Measuring against the printer device gives heights in the printer's own pixels, which
        // match the area's units.
        m_lineHeight = QFontMetricsF(m_textFont, painter.device()).lineSpacing() * kLineFactor;
        m_titleHeight = QFontMetricsF(m_titleFont, painter.device()).lineSpacing() * kLineFactor;
    }

    [[nodiscard]] int rowsPerPage() const
    {
        // This reserves room for the heading row and the half-line gap under the title. For
        // example, a height of 3000, a title of 60 and a line of 50 leave 2840, which fits 56
        // rows. A tiny page still gets one row.
        const double free = m_area.height() - m_titleHeight - m_lineHeight * 2;
        return std::max(1, static_cast<int>(free / m_lineHeight));
    }

    void paintPage(const QString& title, int page, int pageCount, int firstRow, int endRow)
    {
        double y = m_area.top();
        m_painter.setFont(m_titleFont);
        const QRectF titleLine(m_area.left(), y, m_area.width(), m_titleHeight);
        // The title is elided to three quarters of the width so that it does not run into the
        // right-aligned page counter on the same line.
        m_painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter,
                           elided(title, titleLine.width() * 0.75));
        m_painter.setFont(m_textFont);
        m_painter.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter,
                           QStringLiteral("Page %1 of %2").arg(page).arg(pageCount));
        y += m_titleHeight + m_lineHeight * 0.5;

        m_painter.setFont(m_headingFont);
        for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
            // Headings come from the model's horizontal header data in the bold font.
            paintCell(m_model.headerData(c, Qt::Horizontal).toString(), c, y);
        }
        y += m_lineHeight;
        m_painter.drawLine(QPointF(m_area.left(), y), QPointF(m_area.right(), y));

        m_painter.setFont(m_textFont);
        for (int row = firstRow; row < endRow; ++row) {
            for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
                // Each cell shows the model's display-role text, in the same form as the on-screen
                // list.
                paintCell(m_model.index(row, c).data().toString(), c, y);
            }
            y += m_lineHeight;
        }
    }

private:
    QString elided(const QString& text, double width) const
    {
        return QFontMetricsF(m_painter.font(), m_painter.device())
            .elidedText(text, Qt::ElideRight, width);
    }

    void paintCell(const QString& text, int column, double y)
    {
        const Column& c = m_columns[static_cast<std::size_t>(column)];
        const double padding = m_lineHeight * kCellPadding;
        // The padding is a quarter line on each side. For example, a 40-pixel line and a 200-pixel
        // column give a 180-pixel text cell, and the text is elided to fit it.
        const QRectF cell(m_area.left() + c.left + padding, y, c.width - 2 * padding, m_lineHeight);
        m_painter.drawText(cell, static_cast<int>(c.alignment), elided(text, cell.width()));
    }

    QPainter& m_painter;
    const BankTableModel& m_model;
    QRectF m_area;
    std::vector<Column> m_columns;
    QFont m_textFont;
    QFont m_headingFont;
    QFont m_titleFont;
    double m_lineHeight = 0;
    double m_titleHeight = 0;
};

} // namespace

int printList(QPrinter& printer, const BankTableModel& model, const QString& title)
{
    // The title also names the print job, and a PDF's Title.
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        // If the painter cannot begin on the printer, nothing is printed and 0 pages are reported.
        return 0;
    }
    // The area starts at 0,0 because the painter's origin on a printer is the corner of the
    // paintable rectangle.
    const QRectF area(QPointF(0, 0),
                      printer.pageLayout().paintRectPixels(printer.resolution()).size());
    TablePainter table(painter, model, area);
    const int rows = model.rowCount();
    const int perPage = table.rowsPerPage();
    // This is ceiling division: 130 rows at 56 per page gives (130 + 55) / 56 = 3 pages. An empty
    // list still prints one page with its heading.
    const int pageCount = std::max(1, (rows + perPage - 1) / perPage);
    for (int page = 0; page < pageCount; ++page) {
        // A new page is started before every page except the first, so no blank page trails the
        // output.
        if (page > 0) {
            printer.newPage();
        }
        const int first = page * perPage;
        // Clamping the end to rows keeps the last page from reading past the model.
        table.paintPage(title, page + 1, pageCount, first, std::min(rows, first + perPage));
    }
    painter.end();
    return pageCount;
}
