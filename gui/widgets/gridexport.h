// Sending a grid's rows to a spreadsheet: a real .xlsx workbook, opened with the desktop's
// default application. One sheet: the title in row 1, the captions of the shown columns in
// row 2 (a two-level title as its full text with "|"), one row per shown record from row 3.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace lend {

class DataGrid;
class DesktopOpener;
class GridModel;
class Prompter;

class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString &reason) : std::runtime_error(reason.toStdString()) {}
};

// Writes the workbook to `path`. Cells take the field values, not the display formats:
// numbers as numbers, dates as dates shown "yyyy-mm-dd", texts as texts (so an identity
// number keeps all its digits), a code column its code text or nothing when the value is not
// in its key list. Rows are written one by one and not held in memory. `progress` is told
// the rows done so far and returns false to stop (the file is then incomplete). Throws
// ExportError when the file cannot be written.
void writeGridWorkbook(const QString &path, const QString &title, const GridModel &model,
                       const std::function<bool(int rowsDone)> &progress = {});

// exportGridToExcel: for a list that was never queried shows "查询过程没有执行，没有数据库可以发
// 送！"; otherwise writes the workbook into the temporary folder, with a progress window on
// long lists, and opens it. The title is the calling window's caption.
void exportGridToExcel(const QString &title, DataGrid &grid, Prompter &prompter,
                       DesktopOpener &opener);

} // namespace lend
