// Printing a list: the print preview window "打印预览窗口" over the printed table of a grid,
// with zoom, page set-up, printing, and saving as PDF.
//
//   previewGrid(windowTitle(), *loanGrid, prompter);   // "打印": title and page numbers
//   printGridList(*loanGrid, prompter);                // "打印列表": the grid as displayed
#pragma once

#include "gui/printing/gridprintpainter.h"

#include <QPrintPreviewDialog>

namespace lend {

class DataGrid;
class GridModel;
class Prompter;

class GridPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    // The table is laid out again for every paper and orientation the user picks.
    // `extraPage` draws a page after the table (a report's chart).
    GridPreviewDialog(const GridModel &model, const QString &title, bool pageNumbers,
                      Prompter &prompter, QWidget *parent = nullptr, ExtraPage extraPage = {});

    // Asks for a file name and writes the pages as PDF on the paper chosen here.
    void saveAsPdf();

private:
    const GridModel &m_model;
    QString m_title;
    bool m_pageNumbers;
    Prompter &m_prompter;
    ExtraPage m_extraPage;
};

// previewGrid: the list with the caller's title above it and page numbers below; for a list
// that was never queried shows "无查询结果！" and opens nothing.
void previewGrid(const QString &title, DataGrid &grid, Prompter &prompter);

// The grid as displayed, heading and footer included, with no page header or footer text;
// then the extra page, if any.
void printGridList(DataGrid &grid, Prompter &prompter, const ExtraPage &extraPage = {});

} // namespace lend
