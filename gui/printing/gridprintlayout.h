// The printed table of a list: what a grid shows (its multi-level heading, the formatted
// cells with code texts, the footer line after the last row) laid out on pages. Measures are
// grid pixels (1/96 inch) before the table's scale. A list wider than the page is first
// scaled down to fit; when that would make it smaller than minimumScale, its columns are
// split into bands printed side by side on successive pages, each band repeating the first
// column so every page tells which record a row is. Pages go row block by row block, each
// block through all bands. Hidden columns are not printed.
#pragma once

#include "gui/widgets/gridtitle.h"

#include <QList>
#include <QSizeF>
#include <QString>

namespace lend {

class GridModel;

class GridPrintLayout
{
public:
    static constexpr double rowHeight = 20;   // a body or footer row
    static constexpr double lineHeight = 20;  // one heading level
    static constexpr double titleHeight = 36; // the report title, when there is one
    static constexpr double pageNumberHeight = 24;
    static constexpr double minimumScale = 0.7;

    struct Band
    {
        QList<int> columns; // grid columns, left to right
        QList<double> x;    // left edge of each, from the table's left
        QList<double> widths;
        double width = 0;
    };
    struct Page
    {
        int band = 0;
        int firstRow = 0;
        int rowCount = 0;
        bool footer = false; // the footer line follows the rows
    };

    // `page` is the printable area in grid pixels. An empty title prints no title line;
    // page numbers ("第 1 页，共 3 页") go below the table when asked for.
    GridPrintLayout(const GridModel &model, const QString &title, QSizeF page, bool pageNumbers);

    const QString &title() const { return m_title; }
    bool pageNumbers() const { return m_pageNumbers; }

    // The heading: as many levels as the caption with the most "|" parts (hidden columns
    // count); a caption's parts level by level, the last one repeated below it.
    int headerLevelCount() const { return m_levels; }
    QString headerCell(int column, int level) const;
    QList<TitleBlock> headerBlocks(int band) const; // positions index band.columns

    // Text of a printed cell; row == rowCount() is the footer line.
    QString cellText(int column, int row) const;
    Qt::Alignment alignment(int column) const;
    int rowCount() const;
    bool hasFooter() const;

    double scale() const { return m_scale; }
    const QList<Band> &bands() const { return m_bands; }
    int rowsPerPage() const { return m_rowsPerPage; }
    const QList<Page> &pages() const { return m_pages; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // Space above the heading on every page.
    double headingTop() const { return m_title.isEmpty() ? 0 : titleHeight; }

    // Whether a list of this natural width prints better across the page (landscape).
    static bool wantsLandscape(const GridModel &model, QSizeF portraitPage);
    static double naturalWidth(const GridModel &model);

private:
    void layoutBands(double availableWidth);
    void layoutPages(double availableHeight);

    const GridModel &m_model;
    QString m_title;
    bool m_pageNumbers;
    int m_levels = 1;
    double m_scale = 1;
    QList<Band> m_bands;
    int m_rowsPerPage = 1;
    QList<Page> m_pages;
};

} // namespace lend
