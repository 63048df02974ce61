/*
 * Resolves the file that holds a grid's column layout and saves or restores column widths through
 * it. Saving builds one field-tab-width line per grid column and hands them to the GBK line
 * writer. Loading reads those lines back, finds each column by its field name and applies the
 * width, stopping at the first line it cannot use.
 */
#include "gui/widgets/gridlayoutfile.h"

#include "core/common/fileerror.h"
#include "core/common/gbk.h"
#include "gui/widgets/datagrid.h"

#include <QDir>
#include <QFileInfo>

namespace lend {

namespace {

// The file at `path`, or a file of the same folder whose name differs only in letter case.
QString existingSpelling(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    // The folder is scanned only when the exact path is missing, and the first name listed that
    // matches ignoring case wins. With no match the path comes back unchanged, so a save creates
    // the file as spelled.
    const QStringList names = info.dir().entryList(QDir::Files);
    for (const QString &name : names) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.dir().filePath(name);
    }
    return path;
}

} // namespace

QString gridLayoutPath(const QString &programPath, int number)
{
    return existingSpelling(programPath + QStringLiteral("DB/DBGridEh%1.txt").arg(number));
}

void saveGridLayout(const DataGrid &grid, const QString &path)
{
    QStringList lines;
    for (int c = 0; c < grid.columns().size(); ++c)
        lines.append(grid.columns()[c].field + u'\t' + QString::number(grid.columnWidth(c)));
    try {
        writeGbkLines(existingSpelling(path), lines);
    } catch (const FileError &) {
        // Ignored on purpose: see the header.
    }
}

void loadGridLayout(DataGrid &grid, const QString &path)
{
    const QString file = existingSpelling(path);
    if (!QFileInfo::exists(file))
        return;
    QStringList lines;
    try {
        lines = readGbkLines(file);
    } catch (const FileError &) {
        return;
    }
    for (const QString &line : std::as_const(lines)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            return;
        const int column = grid.findColumnByField(line.left(tab));
        bool isNumber = false;
        // The width must be a whole number that is zero or more. For example, "BillID\t80" sets
        // BillID to 80, but "BillID\t80px" fails toInt and ends the restore at that line.
        const int width = line.mid(tab + 1).toInt(&isNumber);
        if (column < 0 || !isNumber || width < 0)
            return;
        grid.setColumnWidth(column, width);
    }
}

} // namespace lend
