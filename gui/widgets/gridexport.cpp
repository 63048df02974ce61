/*
 * Writes a GridModel's shown rows to an .xlsx file through libxlsxwriter and opens it. Workbook
 * owns one library workbook with one sheet and two date formats, and turns each library error into
 * ExportError. writeGridWorkbook fills it with the title row, the caption row and then the records
 * in order. exportGridToExcel picks a temporary path, drives a progress dialog through the
 * progress callback, and removes the file when writing fails or is cancelled.
 */
#include "gui/widgets/gridexport.h"

#include "gui/services/desktopopener.h"
#include "gui/services/prompter.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <memory>

namespace lend {

namespace {

// Lists longer than this get a progress window; shorter ones are written at once.
constexpr int rowsForProgress = 2000;
// The progress callback is asked at row 0 and at every 500 rows after, so a cancel takes effect at
// the next multiple of 500.
constexpr int progressStep = 500;

// One workbook being written; closing it writes the file and frees the library's memory.
class Workbook
{
public:
    Workbook(const QString &path, const QString &title)
        : m_path(QFile::encodeName(path)), m_tmpdir(QFile::encodeName(QDir::tempPath())),
          m_title(title.toUtf8())
    {
        // In constant-memory mode the library flushes rows to temporary files in tmpdir, so cells
        // must be written row by row in increasing order, as writeGridWorkbook does.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        // The byte arrays are members so the pointers handed to the library refer to storage that
        // lives as long as the workbook.
        options.tmpdir = m_tmpdir.data();
        m_book = workbook_new_opt(m_path.constData(), &options);
        if (!m_book)
            throw ExportError(QStringLiteral("不能创建文件 %1").arg(path));
        lxw_doc_properties properties{};
        properties.title = m_title.data();
        workbook_set_properties(m_book, &properties);
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "yyyy-mm-dd");
        m_stamp = workbook_add_format(m_book);
        format_set_num_format(m_stamp, "yyyy-mm-dd hh:mm:ss");
        // A half-built workbook is closed here, because the destructor does not run when the
        // constructor throws.
        if (!m_sheet || !m_date || !m_stamp) {
            workbook_close(m_book);
            m_book = nullptr;
            fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
        }
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }

    void setColumnWidth(int column, int pixels)
    {
        // A character of the default font is about 7 pixels wide.
        check(worksheet_set_column(m_sheet, static_cast<lxw_col_t>(column),
                                   static_cast<lxw_col_t>(column), pixels / 7.0, nullptr));
    }

    void writeText(int row, int column, const QString &text)
    {
        // An empty text leaves the cell blank instead of writing an empty string.
        if (text.isEmpty())
            return;
        check(worksheet_write_string(m_sheet, cellRow(row), cellColumn(column),
                                     text.toUtf8().constData(), nullptr));
    }

    void writeValue(int row, int column, const QVariant &value)
    {
        if (value.isNull())
            return;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            // Every whole-number and floating type is written as a double.
            check(worksheet_write_number(m_sheet, cellRow(row), cellColumn(column),
                                         value.toDouble(), nullptr));
            return;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            // A QDate is converted to a QDateTime, and writeStamp gives a stamp at midnight the
            // date-only format.
            writeStamp(row, column, value.toDateTime());
            return;
        default:
            writeText(row, column, value.toString());
        }
    }

    void close()
    {
        // m_book is cleared before closing, so the destructor never closes it a second time, even
        // when close reports an error.
        lxw_workbook *book = m_book;
        m_book = nullptr;
        check(workbook_close(book));
    }

private:
    void writeStamp(int row, int column, const QDateTime &stamp)
    {
        // The spreadsheet's day count starts in 1900; earlier days stay text.
        if (stamp.date().year() < 1900) {
            writeText(row, column, stamp.date().toString(QStringLiteral("yyyy-MM-dd")));
            return;
        }
        const QTime time = stamp.time();
        // Milliseconds are carried as a fraction of the seconds field.
        lxw_datetime cell{stamp.date().year(), stamp.date().month(),
                          stamp.date().day(),  time.hour(),
                          time.minute(),       time.second() + time.msec() / 1000.0};
        // A stamp at exactly midnight gets the date-only format, the same rule plainText uses.
        check(worksheet_write_datetime(m_sheet, cellRow(row), cellColumn(column), &cell,
                                       time == QTime(0, 0) ? m_date : m_stamp));
    }

    static lxw_row_t cellRow(int row) { return static_cast<lxw_row_t>(row); }
    static lxw_col_t cellColumn(int column) { return static_cast<lxw_col_t>(column); }

    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            fail(error);
    }
    [[noreturn]] static void fail(lxw_error error)
    {
        throw ExportError(QString::fromUtf8(lxw_strerror(error)));
    }

    QByteArray m_path;
    QByteArray m_tmpdir;
    QByteArray m_title;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_stamp = nullptr;
};

QString temporaryWorkbookPath(const QString &title)
{
    // Characters not allowed in file names, and control characters, become "_", so "a/b" gives
    // "a_b"; an empty title falls back to "list".
    QString name = title;
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("list");
    // QTemporaryFile replaces XXXXXX with a unique part and creates the file; with autoRemove off
    // the file outlives this function, and the workbook then writes over it.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(name + QStringLiteral("-XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open())
        throw ExportError(QStringLiteral("不能在临时文件夹中创建文件：%1").arg(file.errorString()));
    return file.fileName();
}

} // namespace

void writeGridWorkbook(const QString &path, const QString &title, const GridModel &model,
                       const std::function<bool(int rowsDone)> &progress)
{
    const QList<GridColumn> &columns = model.columns();
    // Sheet column i holds model column shown[i], so hidden columns leave no gap.
    QList<int> shown;
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].visible)
            shown.append(c);
    }

    Workbook book(path, title);
    for (int i = 0; i < shown.size(); ++i)
        book.setColumnWidth(i, columns[shown[i]].width);
    book.writeText(0, 0, title);
    for (int i = 0; i < shown.size(); ++i)
        book.writeText(1, i, columns[shown[i]].title);
    for (int row = 0; row < model.shownRowCount(); ++row) {
        // When the callback returns false the loop stops, and the rows written so far are still
        // closed into a valid but incomplete file.
        if (progress && row % progressStep == 0 && !progress(row))
            break;
        for (int i = 0; i < shown.size(); ++i) {
            const GridColumn &column = columns[shown[i]];
            const QVariant &value = model.value(row, shown[i]);
            // A code column writes its pick-list text, or a blank cell when the value is not in
            // the key list.
            if (column.hasCodes())
                book.writeText(row + 2, i, column.codeText(value).value_or(QString()));
            else
                book.writeValue(row + 2, i, value);
        }
    }
    book.close();
}

void exportGridToExcel(const QString &title, DataGrid &grid, Prompter &prompter,
                       DesktopOpener &opener)
{
    if (!grid.isQueried()) {
        prompter.information(QStringLiteral("查询过程没有执行，没有数据库可以发送！"));
        return;
    }
    const GridModel &model = grid.model();
    std::unique_ptr<QProgressDialog> dialog;
    // Lists of up to 2000 rows get no dialog, and the callback then always answers true.
    if (model.shownRowCount() > rowsForProgress) {
        dialog = std::make_unique<QProgressDialog>(QStringLiteral("正在发送Excel……"),
                                                   QStringLiteral("取消"), 0, model.shownRowCount(),
                                                   grid.window());
        dialog->setWindowModality(Qt::ApplicationModal);
        // The dialog appears only when the export takes longer than 500 ms.
        dialog->setMinimumDuration(500);
    }
    bool cancelled = false;
    const auto progress = [&](int rowsDone) {
        if (!dialog)
            return true;
        dialog->setValue(rowsDone);
        cancelled = dialog->wasCanceled();
        return !cancelled;
    };

    QString path;
    try {
        path = temporaryWorkbookPath(title);
        writeGridWorkbook(path, title, model, progress);
    } catch (const ExportError &error) {
        // path is empty when the temporary file itself could not be made; otherwise the partial
        // file is deleted.
        if (!path.isEmpty())
            QFile::remove(path);
        prompter.warning(QStringLiteral("发送Excel发生错误！\r错误原因：") +
                         QString::fromUtf8(error.what()));
        return;
    }
    // The progress window is closed before the file is opened or a warning is shown.
    dialog.reset();
    // A cancelled export removes its incomplete file without any message.
    if (cancelled) {
        QFile::remove(path);
        return;
    }
    if (!opener.openFile(path))
        prompter.warning(QStringLiteral("系统不能连接到Excel,请确认Excel是否安装！"));
}

} // namespace lend
