/*
 * Exercises exporting a DataGrid to an .xlsx workbook. exportGridToExcel writes the file and hands
 * its path to a desktop opener. The tests then read the archive with libzip, parse the first
 * worksheet's XML into a map of cells, and check the title, the captions and the typed values.
 * ScriptedPrompter records each message shown to the user, and RecordingDesktopOpener records each
 * path it is asked to open; built with false, it reports that opening failed. writeGridWorkbook is
 * also called directly on a GridModel to cover a write error and a progress callback that stops
 * the export partway.
 */
#include "core/common/date.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridmodel.h"
#include "loanlistsample.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <zip.h>

using namespace lend;

namespace {

// One cell of the first worksheet as stored: its type attribute ("n" when absent), whether
// it carries a style (dates do), and its value or inline text.
struct Cell
{
    QString type;
    bool styled = false;
    QString value;
};
using Sheet = QMap<QString, Cell>; // by reference, "A1"

// Reads one archive entry whole. A missing archive or entry gives empty bytes. A short read
// shrinks the buffer to what was read, and a failed (negative) read shrinks it to zero.
QByteArray zipEntry(const QString &path, const char *name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(archive, name, 0)) {
            bytes.resize(static_cast<qsizetype>(stat.size));
            const auto read = zip_fread(file, bytes.data(), stat.size);
            bytes.resize(read < 0 ? 0 : static_cast<qsizetype>(read));
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return bytes;
}

Sheet readFirstSheet(const QString &path)
{
    Sheet sheet;
    // A missing worksheet gives the reader empty input, so the returned sheet is empty and every
    // later lookup fails.
    QXmlStreamReader xml(zipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // ref is kept across iterations so that the next v or t element fills the cell just
        // opened; an inline string's text sits in a t element under is, which the second branch
        // catches.
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value("r").toString();
            const QString type = xml.attributes().value("t").toString();
            // A cell with no t attribute is numeric, so it is recorded as "n".
            sheet[ref] = {type.isEmpty() ? QStringLiteral("n") : type,
                          xml.attributes().hasAttribute("s"),
                          {}};
        } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
            sheet[ref].value = xml.readElementText();
        }
    }
    return sheet;
}

QString text(const Sheet &sheet, const QString &ref)
{
    const Cell cell = sheet.value(ref);
    // Only inline or formula string cells count as text; any other cell gives an empty string, so
    // a text check fails on a cell of the wrong type.
    return cell.type == QLatin1String("inlineStr") || cell.type == QLatin1String("str") ? cell.value
                                                                                        : QString();
}

double number(const Sheet &sheet, const QString &ref)
{
    const Cell cell = sheet.value(ref);
    // A non-numeric cell gives NaN, which compares unequal to any expected number.
    return cell.type == QLatin1String("n") ? cell.value.toDouble() : qQNaN();
}

int rowCount(const Sheet &sheet)
{
    int rows = 0;
    for (auto it = sheet.cbegin(); it != sheet.cend(); ++it) {
        // Splitting on the column letters leaves the row digits, e.g. "J12" gives "12". The count
        // is the highest row holding any cell, so rows with no cells are not counted.
        const QString digits = it.key().section(QRegularExpression("[A-Z]+"), 1);
        rows = std::max(rows, digits.toInt());
    }
    return rows;
}

int serial(int y, int m, int d)
{
    // The result of fromYmd is dereferenced without a check, so only valid dates are passed here.
    return Date::fromYmd(y, m, d)->serial();
}

// Bundles the grid, prompter and opener, with the sample loan columns preset. run() exports, and
// returns an empty Sheet unless exactly one file was opened; otherwise it reads the file and then
// deletes it.
struct Exported
{
    DataGrid grid;
    ScriptedPrompter prompter;
    RecordingDesktopOpener opener;
    Exported() { grid.setColumns(sample::loanColumns()); }
    Sheet run()
    {
        // This title becomes the text of cell A1.
        exportGridToExcel(QStringLiteral("禾川民间借贷管理软件"), grid, prompter, opener);
        if (opener.opened().size() != 1)
            return {};
        const Sheet sheet = readFirstSheet(opener.opened().first());
        QFile::remove(opener.opened().first());
        return sheet;
    }
};

} // namespace

class TestGridExport : public QObject
{
    Q_OBJECT
private slots:
    void titleCaptionsAndValueCells()
    {
        Exported exported;
        exported.grid.setRows(sample::loanRows());
        const Sheet sheet = exported.run();
        QVERIFY(exported.prompter.texts().isEmpty());
        QVERIFY(exported.opener.opened().first().endsWith(QLatin1String(".xlsx")));

        QCOMPARE(text(sheet, "A1"), QStringLiteral("禾川民间借贷管理软件"));
        // A two-level caption is written whole into the single caption row, bar included.
        const QStringList captions{"借贷单号", "顾客名称", "借贷日期",          "贷款金额",
                                   "利率类型", "利率(%)",  "最近应还|约定日期", "最近应还|应归还",
                                   "期次",     "证件号码"};
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(text(sheet, QString(QChar(u'A' + i)) + u'2'), captions[i]);
        QVERIFY(!sheet.contains("K2")); // the hidden ID column is left out

        QCOMPARE(text(sheet, "A3"), QStringLiteral("D202403050001"));
        QCOMPARE(text(sheet, "B3"), QStringLiteral("张三"));
        // A date is stored as a number equal to its day serial and carries a style, not as text.
        QCOMPARE(number(sheet, "C3"), double(serial(2024, 3, 5)));
        QVERIFY(sheet["C3"].styled);            // shown as a date
        // A number is written as the raw value, not as the text of its display pattern.
        QCOMPARE(number(sheet, "D3"), 10000.0); // the value, not its "0.0" text
        QCOMPARE(text(sheet, "E3"), QStringLiteral("月"));
        QCOMPARE(number(sheet, "F3"), 1.5);
        QCOMPARE(number(sheet, "G3"), double(serial(2024, 4, 5)));
        QCOMPARE(number(sheet, "H3"), 1150.25);
        QCOMPARE(number(sheet, "I3"), 2.0); // the value, not "第2期"
        // An identity number stays text and keeps all 18 digits.
        QCOMPARE(text(sheet, "J3"), QStringLiteral("110101199003077777"));

        // A NULL value produces no cell at all rather than an empty one.
        QVERIFY(!sheet.contains("G4")); // NULL date
        QVERIFY(!sheet.contains("H4")); // NULL amount
        QCOMPARE(text(sheet, "J4"), QStringLiteral("O'Brien 100%"));
        QCOMPARE(text(sheet, "E4"), QStringLiteral("日"));
        QVERIFY(!sheet.contains("E5")); // code 9 is not in the key list
        QCOMPARE(text(sheet, "B6"), QStringLiteral("张三丰"));
        // Title row, caption row and four data rows make 6.
        QCOMPARE(rowCount(sheet), 6);
    }

    void rowsInTheOrderAndFilterShown()
    {
        Exported exported;
        exported.grid.setRows(sample::loanRows());
        // The export follows the grid's current view: the filter keeps the two client names
        // containing the character, and the descending Total sort fixes their order. The two
        // header rows plus these two rows give 4.
        exported.grid.sortByColumn(exported.grid.findColumnByField("Total"), Qt::DescendingOrder);
        exported.grid.setFilterText(exported.grid.findColumnByField("ClientName"),
                                    QStringLiteral("三"));
        const Sheet sheet = exported.run();
        QCOMPARE(text(sheet, "B3"), QStringLiteral("张三"));
        QCOMPARE(text(sheet, "B4"), QStringLiteral("张三丰"));
        QCOMPARE(rowCount(sheet), 4);
    }

    void emptyListGivesTitleAndCaptionsOnly()
    {
        Exported exported;
        // A row set with the sample's fields but no rows is open and empty, so the export runs
        // without a message and writes only the two header rows.
        exported.grid.setRows(RowSet(sample::loanRows().fields()));
        const Sheet sheet = exported.run();
        QVERIFY(exported.prompter.texts().isEmpty());
        QCOMPARE(text(sheet, "A1"), QStringLiteral("禾川民间借贷管理软件"));
        QCOMPARE(text(sheet, "A2"), QStringLiteral("借贷单号"));
        QCOMPARE(rowCount(sheet), 2);
    }

    void listNeverQueriedSendsNothing()
    {
        Exported exported;
        // With no rows ever set, one message is shown and nothing is written or opened.
        exported.run();
        QCOMPARE(exported.prompter.texts(), QStringList{"查询过程没有执行，没有数据库可以发送！"});
        QVERIFY(exported.opener.opened().isEmpty());

        exported.grid.setRows(sample::loanRows());
        exported.grid.closeRows(); // a query that failed leaves the list closed
        exported.run();
        // Closed rows show the same message a second time, and still nothing is opened.
        QCOMPARE(exported.prompter.texts().size(), 2);
        QVERIFY(exported.opener.opened().isEmpty());
    }

    void noApplicationForTheWorkbook()
    {
        DataGrid grid;
        grid.setColumns(sample::loanColumns());
        grid.setRows(sample::loanRows());
        ScriptedPrompter prompter;
        // The opener built with false fails. The path is still recorded and the message is shown,
        // so the test removes the file itself.
        RecordingDesktopOpener opener(false);
        exportGridToExcel(QStringLiteral("借贷"), grid, prompter, opener);
        QCOMPARE(prompter.texts(), QStringList{"系统不能连接到Excel,请确认Excel是否安装！"});
        QCOMPARE(opener.opened().size(), 1);
        QFile::remove(opener.opened().first());
    }

    void unwritableFileIsReported()
    {
        QTemporaryDir dir;
        GridModel model;
        model.setColumns(sample::loanColumns());
        model.setRows(sample::loanRows());
        // The folder "missing" does not exist in the temporary directory, so the write fails and
        // ExportError is thrown.
        QVERIFY_THROWS_EXCEPTION(ExportError,
                                 writeGridWorkbook(dir.filePath("missing/list.xlsx"), "t", model));
    }

    void stoppingMidwayWritesNoMoreRows()
    {
        QTemporaryDir dir;
        GridModel model;
        model.setColumns(sample::loanColumns());
        RowSet rows(sample::loanRows().fields());
        const RowSet one = sample::loanRows();
        // Builds 1200 rows by cycling through the sample rows, one value per field.
        for (int i = 0; i < 1200; ++i) {
            QList<QVariant> values;
            for (int f = 0; f < one.fieldCount(); ++f)
                values.append(one.value(i % one.rowCount(), f));
            rows.appendRow(values);
        }
        model.setRows(rows);
        const QString path = dir.filePath("list.xlsx");
        QList<int> reported;
        // The callback receives the number of rows done, here at 0, 500 and 1000. Returning false
        // at 1000 stops the writing, yet the file is still complete and readable, with the two
        // header rows and exactly 1000 data rows.
        writeGridWorkbook(path, "t", model, [&](int done) {
            reported.append(done);
            return done < 1000;
        });
        QCOMPARE(reported, (QList<int>{0, 500, 1000}));
        QCOMPARE(rowCount(readFirstSheet(path)), 2 + 1000);
    }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
