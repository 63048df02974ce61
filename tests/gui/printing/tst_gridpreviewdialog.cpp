/*
 * Tests printing a GridModel list to PDF and the preview dialog around it. The PDF tests build a
 * GridPrintLayout for the same page layout, using gridPixels to turn it into 1/96-inch units. They
 * compare its page count with what printGridToPdf reports and with the page objects counted in the
 * written file. The dialog tests arm a PreviewWatcher before calling previewGrid or printGridList.
 * The watcher's zero-delay timer fires while the preview is the active modal widget, inspects it
 * and rejects it, which lets the call return. A ScriptedPrompter answers file questions in the
 * order they were queued and records every message.
 */
#include "../widgets/loanlistsample.h"
#include "gui/printing/gridpreviewdialog.h"
#include "gui/printing/gridprintlayout.h"
#include "gui/printing/gridprintpainter.h"
#include "gui/services/scriptedprompter.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lend;

namespace {

// Cycles through the sample rows and keeps its field list. With 4 sample rows, a count of 6 gives
// sample rows 0, 1, 2, 3, 0, 1. A count of 0 gives an empty set with the same fields.
RowSet repeatedLoanRows(int count)
{
    const RowSet sample = sample::loanRows();
    RowSet rows(sample.fields());
    for (int i = 0; i < count; ++i) {
        QList<QVariant> values;
        for (int f = 0; f < sample.fieldCount(); ++f)
            values.append(sample.value(i % sample.rowCount(), f));
        rows.appendRow(values);
    }
    return rows;
}

// Pages of a PDF as its page objects count them.
int pdfPages(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened, or that lacks the PDF signature, gives -1, which no page count
    // can equal.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF"))
        return -1;
    // The negative lookahead skips "/Type /Pages", the page-tree nodes, so only the leaf page
    // objects are counted. Reading the bytes as Latin-1 maps each byte to one character.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(bytes).count(page));
}

QSizeF gridPixels(const QPageLayout &pageLayout)
{
    // The paint rect in inches times 96 gives grid pixels. For example, 8 inches wide gives 768.
    const QSizeF inches = pageLayout.paintRect(QPageLayout::Inch).size();
    return {inches.width() * 96, inches.height() * 96};
}

// Runs `check` on the preview window once it is open, then closes it; fails the test when
// no preview opens.
struct PreviewWatcher
{
    // Called with the dialog that was found. seen is set just before it runs.
    std::function<void(GridPreviewDialog &)> check;
    bool seen = false;
    QObject context; // ends a timer that has not fired when the watcher goes
    void arm()
    {
        // The zero-delay shot runs on the first pass of an event loop, here the modal loop the
        // call under test enters. If no GridPreviewDialog is active then, seen stays false and
        // nothing is rejected. Rejecting ends that loop so the call returns.
        QTimer::singleShot(0, &context, [this] {
            auto *preview = qobject_cast<GridPreviewDialog *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            seen = true;
            check(*preview);
            preview->reject();
        });
    }
};

} // namespace

class TestGridPreview : public QObject
{
    Q_OBJECT
private slots:
    void pdfHasThePagesOfTheLayout_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty list: heading and footer") << 0 << "借贷";
        QTest::newRow("one page") << 4 << "借贷";
        QTest::newRow("many pages") << 150 << "禾川民间借贷管理软件";
        QTest::newRow("no title") << 150 << "";
    }
    void pdfHasThePagesOfTheLayout()
    {
        QFETCH(int, rows);
        QFETCH(QString, title);
        GridModel model;
        model.setColumns(sample::loanColumns());
        model.setRows(repeatedLoanRows(rows));
        const QPageLayout page = defaultGridPageLayout(model);
        QCOMPARE(page.orientation(), QPageLayout::Landscape); // 850 pixels of columns
        // The title flag is the same one passed to printGridToPdf, because the title and page
        // numbers change how many rows fit on a page.
        const GridPrintLayout layout(model, title, gridPixels(page), !title.isEmpty());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        const int written = printGridToPdf(path, model, title, !title.isEmpty(), page);
        QCOMPARE(written, layout.pageCount());
        QCOMPARE(pdfPages(path), layout.pageCount());
        // Only the 150-row cases must spread past three pages. Smaller lists pass this check
        // whatever their count.
        QVERIFY(rows < 100 || layout.pageCount() > 3);
    }

    // A report's chart comes on a page of its own after the table, drawn in the printable area.
    void extraPageFollowsTheTable()
    {
        GridModel model;
        model.setColumns(sample::loanColumns());
        model.setRows(repeatedLoanRows(150));
        const QPageLayout page = defaultGridPageLayout(model);
        const GridPrintLayout layout(model, QString(), gridPixels(page), false);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QRectF drawnIn;
        // The callback draws one extra page after the table, so one more page than the layout
        // holds is expected.
        const int written = printGridToPdf(path, model, QString(), false, page,
                                           [&drawnIn](QPainter &painter, const QRectF &area) {
            drawnIn = area;
            painter.drawText(area, Qt::AlignCenter, QStringLiteral("图表"));
        });
        QCOMPARE(written, layout.pageCount() + 1);
        QCOMPARE(pdfPages(path), layout.pageCount() + 1);
        // The area handed to the callback must be larger than 1000 in both directions, a whole
        // printable area rather than a cell.
        QVERIFY(drawnIn.width() > 1000 && drawnIn.height() > 1000);
    }

    // The list's PDF gives its text back as shown: bill numbers with their digits, 日 and 月
    // as ideographs, not as the radicals the font shares their glyphs with.
    void pdfTextIsSearchable()
    {
        QFont font = QApplication::font();
        font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
        // The application font changed here stays in place for the test functions that run after
        // this one.
        QApplication::setFont(font);
        GridModel model;
        model.setColumns(sample::loanColumns());
        model.setRows(sample::loanRows());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        QCOMPARE(printGridToPdf(path, model, QStringLiteral("借贷登记"), true,
                                defaultGridPageLayout(model)),
                 1);
        QProcess pdftotext;
        // pdftotext writes the extracted text to standard output because of "-".
        // waitForFinished(-1) waits without a timeout.
        pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(-1));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const char *shown : {"借贷登记", "D202403050001", "D202401150001", "张三丰",
                                  "110101199003077777", "O'Brien 100%", "贷款金额", "借贷日期",
                                  "日", "月", "第2期", "合计", "4条", "第 1 页，共 1 页"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
        // U+2E80 to U+2FDF covers the CJK radical blocks. None of them may appear, so shared
        // glyphs came back as their ideographs.
        for (const QChar c : text)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                     qPrintable(QStringLiteral("radical U+%1").arg(c.unicode(), 4, 16)));
    }

    void unwritablePdfWritesNothing()
    {
        GridModel model;
        model.setColumns(sample::loanColumns());
        model.setRows(sample::loanRows());
        QTemporaryDir dir;
        // The "missing" folder is never created, so the PDF cannot be opened for writing.
        // printGridToPdf returns 0 and leaves no file.
        const QString path = dir.filePath(QStringLiteral("missing/list.pdf"));
        QCOMPARE(printGridToPdf(path, model, "t", true, defaultGridPageLayout(model)), 0);
        QVERIFY(!QFile::exists(path));
    }

    // The grid has columns but no rows were ever set. previewGrid shows one message and opens no
    // preview, so the watcher never sees a dialog.
    void listNeverQueriedHasNoResults()
    {
        DataGrid grid;
        grid.setColumns(sample::loanColumns());
        ScriptedPrompter prompter;
        PreviewWatcher watcher;
        watcher.check = [](GridPreviewDialog &) {};
        watcher.arm();
        previewGrid(QStringLiteral("禾川民间借贷管理软件"), grid, prompter);
        QCOMPARE(prompter.texts(), QStringList{"无查询结果！"});
        QVERIFY(!watcher.seen);
    }

    void previewWindowShowsThePages()
    {
        DataGrid grid;
        grid.setColumns(sample::loanColumns());
        grid.setRows(repeatedLoanRows(120));
        ScriptedPrompter prompter;
        int pages = 0;
        PreviewWatcher watcher;
        watcher.check = [&](GridPreviewDialog &preview) {
            QCOMPARE(preview.windowTitle(), QStringLiteral("打印预览窗口"));
            QVERIFY(preview.windowState() & Qt::WindowMaximized);
            auto *widget = preview.findChild<QPrintPreviewWidget *>();
            QVERIFY(widget);
            // The page count is read while the dialog is open. It is compared after previewGrid
            // returns with a layout on the default page and the same title.
            pages = widget->pageCount();
        };
        watcher.arm();
        previewGrid(QStringLiteral("借贷"), grid, prompter);
        QVERIFY(watcher.seen);
        QVERIFY(prompter.texts().isEmpty());
        const GridPrintLayout layout(grid.model(), QStringLiteral("借贷"),
                                     gridPixels(defaultGridPageLayout(grid.model())), true);
        QCOMPARE(pages, layout.pageCount());
    }

    // Unlike previewGrid, printGridList previews a grid that was never given rows, giving one page
    // with the heading and the footer.
    void listAsDisplayedPrintsEvenWhenNeverQueried()
    {
        DataGrid grid;
        grid.setColumns(sample::loanColumns());
        ScriptedPrompter prompter;
        int pages = 0;
        PreviewWatcher watcher;
        watcher.check = [&](GridPreviewDialog &preview) {
            pages = preview.findChild<QPrintPreviewWidget *>()->pageCount();
        };
        watcher.arm();
        printGridList(grid, prompter);
        QVERIFY(watcher.seen);
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(pages, 1);
    }

    void savingAsPdfAsksForTheFile()
    {
        GridModel model;
        model.setColumns(sample::loanColumns());
        model.setRows(repeatedLoanRows(60));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("借贷.pdf"));
        ScriptedPrompter prompter;
        // Answers are used in order: the first save writes to path, and the empty second answer
        // cancels the second save.
        prompter.answerText(path);
        prompter.answerText(QString()); // cancelled the second time
        GridPreviewDialog preview(model, QStringLiteral("借贷"), true, prompter);
        preview.saveAsPdf();
        QCOMPARE(prompter.shown().first().kind, ScriptedPrompter::Kind::SaveFile);
        // The save dialog starts from the title plus ".pdf".
        QCOMPARE(prompter.shown().first().start, QStringLiteral("借贷.pdf"));
        const GridPrintLayout layout(model, QStringLiteral("借贷"),
                                     gridPixels(preview.printer()->pageLayout()), true);
        QCOMPARE(pdfPages(path), layout.pageCount());
        // The file is removed so the check after the cancelled save shows that it wrote nothing.
        QFile::remove(path);
        preview.saveAsPdf();
        QVERIFY(!QFile::exists(path));
        // Each save asked exactly one question and showed nothing else.
        QCOMPARE(prompter.shown().size(), 2);
    }
};

QTEST_MAIN(TestGridPreview)
#include "tst_gridpreviewdialog.moc"
