/*
 * Tests saving and restoring column widths through a text file. saveGridLayout writes one line per
 * column, field name, tab, then width, in GBK with CRLF endings. loadGridLayout applies widths by
 * field name in file order and stops at the first malformed line. gridLayoutPath builds
 * DB/DBGridEh<n>.txt under the program folder, and if a file whose name differs only in letter
 * case already exists, it returns that file. A failed write or a missing file changes nothing and
 * raises no error.
 */
#include "core/common/gbk.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridlayoutfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;

namespace {

QList<GridColumn> columns()
{
    // The starting widths are 40, 80, 90 and 100. The hidden ID column is saved and restored like
    // the others, and the non-ASCII third field name exercises the GBK encoding.
    return {{.field = "ID", .width = 40, .visible = false},
            {.field = "BillID", .title = "借贷单号", .width = 80},
            {.field = "金额", .title = "贷款金额", .width = 90},
            {.field = "Desp", .title = "备注", .width = 100}};
}

QList<int> widths(const DataGrid &grid)
{
    QList<int> result;
    for (int c = 0; c < grid.columns().size(); ++c)
        result.append(grid.columnWidth(c));
    return result;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY returns from this helper only; the failure is still recorded, but the calling test
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestGridLayoutFile : public QObject
{
    Q_OBJECT
private slots:
    void savesEveryColumnAsGbkLinesWithCrLf()
    {
        QTemporaryDir dir;
        DataGrid grid;
        grid.setColumns(columns());
        grid.setColumnWidth(2, 123);
        const QString path = dir.filePath(QStringLiteral("DBGridEh2.txt"));
        saveGridLayout(grid, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every column is written, hidden ones included. The third line carries the width 123 set
        // above, and its name is written as GBK bytes rather than UTF-8.
        QCOMPARE(file.readAll(),
                 QByteArray("ID\t40\r\nBillID\t80\r\n\xbd\xf0\xb6\xee\t123\r\nDesp\t100\r\n"));
    }

    void restoresUpToTheFirstBadLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("every line")
            << QByteArray("ID\t41\r\nBillID\t81\r\n\xbd\xf0\xb6\xee\t91\r\nDesp\t101\r\n")
            << QList<int>{41, 81, 91, 101};
        // Lines apply in file order and match field names regardless of case; columns the file
        // does not name keep their widths of 40 and 90.
        QTest::newRow("order of the file, field names without case")
            << QByteArray("desp\t17\r\nbillid\t18\r\n") << QList<int>{40, 18, 90, 17};
        QTest::newRow("LF line ends")
            << QByteArray("BillID\t82\nDesp\t102\n") << QList<int>{40, 82, 90, 102};
        // An unknown field name is skipped, and reading continues with the next line.
        QTest::newRow("unknown column from an older version")
            << QByteArray("BillID\t83\r\nOldField\t50\r\nDesp\t103\r\n")
            << QList<int>{40, 83, 90, 100};
        // A line without a tab ends reading. BillID before it applies, while the later ID line
        // does not, so ID stays at 40.
        QTest::newRow("line without a tab")
            << QByteArray("BillID\t84\r\nDesp 104\r\nID\t5\r\n") << QList<int>{40, 84, 90, 100};
        QTest::newRow("width not a number")
            << QByteArray("BillID\t85\r\nDesp\t10x\r\nID\t5\r\n") << QList<int>{40, 85, 90, 100};
        // An extra tab makes the very first line bad, so no width applies, not even the valid Desp
        // line after it.
        QTest::newRow("second tab")
            << QByteArray("BillID\t86\t1\r\nDesp\t106\r\n") << QList<int>{40, 80, 90, 100};
        // A negative width is bad, so reading stops before the BillID line.
        QTest::newRow("negative width")
            << QByteArray("Desp\t-1\r\nBillID\t87\r\n") << QList<int>{40, 80, 90, 100};
        // An empty line also ends reading, so Desp keeps 100.
        QTest::newRow("empty line")
            << QByteArray("BillID\t88\r\n\r\nDesp\t108\r\n") << QList<int>{40, 88, 90, 100};
        QTest::newRow("empty file") << QByteArray() << QList<int>{40, 80, 90, 100};
    }
    void restoresUpToTheFirstBadLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, widths);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DBGridEh1.txt"));
        writeBytes(path, content);
        DataGrid grid;
        grid.setColumns(columns());
        loadGridLayout(grid, path);
        QCOMPARE(::widths(grid), widths);
    }

    void missingFileChangesNothing()
    {
        QTemporaryDir dir;
        DataGrid grid;
        grid.setColumns(columns());
        loadGridLayout(grid, dir.filePath(QStringLiteral("DBGridEh3.txt")));
        QCOMPARE(widths(grid), (QList<int>{40, 80, 90, 100}));
    }

    void writeFailureIsIgnored()
    {
        QTemporaryDir dir;
        DataGrid grid;
        grid.setColumns(columns());
        // The folder does not exist. Saving neither throws nor creates the file.
        const QString path = dir.filePath(QStringLiteral("no such folder/DBGridEh4.txt"));
        saveGridLayout(grid, path);
        QVERIFY(!QFile::exists(path));
    }

    void roundTripThroughTheProgramFolder()
    {
        QTemporaryDir dir;
        const QString programPath = dir.path() + u'/';
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("DB")));
        // The path is joined by concatenation, so programPath must end with '/'.
        const QString path = gridLayoutPath(programPath, 5);
        QCOMPARE(path, programPath + QStringLiteral("DB/DBGridEh5.txt"));

        DataGrid saved;
        saved.setColumns(columns());
        saved.setColumnWidth(0, 11);
        saved.setColumnWidth(3, 222);
        saveGridLayout(saved, path);
        DataGrid restored;
        restored.setColumns(columns());
        loadGridLayout(restored, gridLayoutPath(programPath, 5));
        QCOMPARE(widths(restored), (QList<int>{11, 80, 90, 222}));
    }

    void fileNamedWithAnotherLetterCaseIsTheSameFile()
    {
        QTemporaryDir dir;
        const QString programPath = dir.path() + u'/';
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("DB")));
        // The existing file differs only in the case of its extension, and gridLayoutPath returns
        // that existing name.
        const QString written = programPath + QStringLiteral("DB/DBGridEh6.Txt");
        writeBytes(written, "Desp\t77\r\n");
        QCOMPARE(gridLayoutPath(programPath, 6), written);

        DataGrid grid;
        grid.setColumns(columns());
        // Loading through the lowercase name still reaches the existing file.
        loadGridLayout(grid, programPath + QStringLiteral("DB/DBGridEh6.txt"));
        QCOMPARE(grid.columnWidth(3), 77);
        saveGridLayout(grid, programPath + QStringLiteral("DB/DBGridEh6.txt"));
        // Saving through the lowercase name rewrites the existing file instead of adding a second
        // one; its four lines, one per column, show the rewrite.
        QCOMPARE(QDir(programPath + QStringLiteral("DB")).entryList(QDir::Files),
                 QStringList{"DBGridEh6.Txt"});
        QCOMPARE(readGbkLines(written).size(), 4);
    }
};

QTEST_MAIN(TestGridLayoutFile)
#include "tst_gridlayoutfile.moc"
