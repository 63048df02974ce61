/*
 * Turns a grid model into a page plan that the painter reads by index. The constructor picks a
 * scale, splits the printed columns into bands, then cuts the rows into blocks. All measures stay
 * in unscaled grid pixels, so the page size is divided by the scale before bands and rows are
 * fitted. The text accessors forward to the model; the row just past the last is the footer.
 */
#include "gui/printing/gridprintlayout.h"

#include "gui/widgets/gridmodel.h"

#include <algorithm>
#include <cmath>

namespace lend {

namespace {

QStringList captions(const GridModel &model)
{
    QStringList result;
    for (const GridColumn &column : model.columns())
        result.append(column.title);
    return result;
}

QList<int> printedColumns(const GridModel &model)
{
    QList<int> result;
    for (int c = 0; c < model.columns().size(); ++c) {
        if (model.columns()[c].visible)
            result.append(c);
    }
    return result;
}

void addColumn(GridPrintLayout::Band &band, int column, double width)
{
    band.columns.append(column);
    band.x.append(band.width);
    band.widths.append(width);
    band.width += width;
}

} // namespace

GridPrintLayout::GridPrintLayout(const GridModel &model, const QString &title, QSizeF page,
                                 bool pageNumbers)
    : m_model(model), m_title(title), m_pageNumbers(pageNumbers),
      m_levels(titleLevelCount(captions(model)))
{
    const double natural = naturalWidth(model);
    // The table shrinks only when it must, and never below minimumScale. For example, natural
    // width 1000 on a 700 page gives 0.7. On a 500 page it also stays 0.7, and the columns are
    // split into bands instead.
    m_scale = natural <= page.width() ? 1.0 : std::max(minimumScale, page.width() / natural);
    // Dividing by the scale gives the width in grid pixels. For example, 700 at scale 0.7 leaves
    // 1000 for the bands.
    layoutBands(page.width() / m_scale);
    layoutPages(page.height() / m_scale);
}

double GridPrintLayout::naturalWidth(const GridModel &model)
{
    double width = 0;
    for (int column : printedColumns(model))
        width += model.columns()[column].width;
    return width;
}

bool GridPrintLayout::wantsLandscape(const GridModel &model, QSizeF portraitPage)
{
    return naturalWidth(model) > portraitPage.width();
}

void GridPrintLayout::layoutBands(double availableWidth)
{
    const QList<int> columns = printedColumns(m_model);
    const auto widthOf = [&](int column) {
        // A column wider than a whole band is clipped to the band width, so it still fits a band
        // on its own.
        return std::min<double>(m_model.columns()[column].width, availableWidth);
    };
    Band band;
    for (int column : columns) {
        const double width = widthOf(column);
        // A band's first column is always accepted, so no band is ever empty.
        if (!band.columns.isEmpty() && band.width + width > availableWidth) {
            m_bands.append(band);
            band = Band();
            const int key = columns.first();
            // The first printed column is repeated only when it fits beside the overflowing
            // column. For example, with 1000 available, a 100 key column and a 950 column, the key
            // is left out of that band.
            if (widthOf(key) + width <= availableWidth)
                addColumn(band, key, widthOf(key));
        }
        addColumn(band, column, width);
    }
    m_bands.append(band);
}

void GridPrintLayout::layoutPages(double availableHeight)
{
    const double fixed =
        headingTop() + m_levels * lineHeight + (m_pageNumbers ? pageNumberHeight : 0);
    // Every page gets at least one row, even when the fixed part fills it. For example, height
    // 1000 with title, two levels and page numbers (36+40+24=100) gives floor(900/20)=45 rows.
    m_rowsPerPage =
        std::max(1, static_cast<int>(std::floor((availableHeight - fixed) / rowHeight)));

    QList<Page> blocks;
    const int rows = rowCount();
    for (int first = 0; first < rows; first += m_rowsPerPage)
        blocks.append({0, first, std::min(m_rowsPerPage, rows - first), false});
    // The footer shares the last block when that block has room; otherwise it gets a block with no
    // rows. For example, 90 rows at 45 per page give a third, footer-only block.
    if (hasFooter()) {
        if (!blocks.isEmpty() && blocks.last().rowCount < m_rowsPerPage)
            blocks.last().footer = true;
        else
            blocks.append({0, rows, 0, true});
    }
    // A list with no rows and no footer still prints one page showing its heading.
    if (blocks.isEmpty())
        blocks.append({0, 0, 0, false});

    // Pages are block-major: page index = block × band count + band.
    for (const Page &block : std::as_const(blocks)) {
        for (int b = 0; b < m_bands.size(); ++b) {
            Page page = block;
            page.band = b;
            m_pages.append(page);
        }
    }
}

QString GridPrintLayout::headerCell(int column, int level) const
{
    // Indexes by level directly, so this relies on titleParts giving at least m_levels parts.
    return titleParts(m_model.columns()[column].title, m_levels)[level];
}

QList<TitleBlock> GridPrintLayout::headerBlocks(int band) const
{
    QStringList bandCaptions;
    for (int column : m_bands[band].columns)
        bandCaptions.append(m_model.columns()[column].title);
    return titleBlocks(bandCaptions, m_levels);
}

QString GridPrintLayout::cellText(int column, int row) const
{
    // The index rowCount() is the footer convention that paintGridPage uses for the footer row.
    return row == rowCount() ? m_model.footerText(column) : m_model.cellText(row, column);
}

Qt::Alignment GridPrintLayout::alignment(int column) const
{
    return m_model.alignment(column);
}

int GridPrintLayout::rowCount() const
{
    return m_model.shownRowCount();
}

bool GridPrintLayout::hasFooter() const
{
    return m_model.hasFooter();
}

} // namespace lend
