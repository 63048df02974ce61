// Column layouts of the main window's grids, kept between sessions in DB/DBGridEh1.txt …
// DB/DBGridEh7.txt: GBK text, CR LF line ends, one line per column in grid order (hidden ones
// included): the field name, a tab, the width in pixels. Example: "BillID\t80".
#pragma once

#include <QString>

namespace lend {

class DataGrid;

// The layout file of grid `number` (1 to 7) in the program folder (`programPath` ends with
// '/'). When the folder already holds the file under another letter case (".Txt"), that file
// is the one meant: the names denote the same file.
QString gridLayoutPath(const QString &programPath, int number);

// saveGridLayout: writes every column's line, replacing the file. A failure to write is
// ignored: the layout is a convenience, and closing the window must not stop for it.
void saveGridLayout(const DataGrid &grid, const QString &path);

// loadGridLayout: applies the widths line by line. A missing or unreadable file changes
// nothing; the first bad line (an unknown field, no tab, a width that is not a whole number
// of pixels) ends the restore silently and the widths set before it stay.
void loadGridLayout(DataGrid &grid, const QString &path);

} // namespace lend
