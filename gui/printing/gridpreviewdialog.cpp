/*
 * Wraps Qt's print preview dialog around a grid's printed table. Each time the preview asks for
 * pages, the whole table is laid out and painted again through printGridPages, so every paper or
 * orientation change relays it. A toolbar action writes the same pages to a PDF through
 * printGridToPdf, using the page layout chosen in the preview. Two free functions open the dialog
 * modally for a grid.
 */
#include "gui/printing/gridpreviewdialog.h"

#include "gui/printing/gridprintpainter.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"

#include <QAction>
#include <QGuiApplication>
#include <QPrinter>
#include <QToolBar>

namespace lend {

GridPreviewDialog::GridPreviewDialog(const GridModel &model, const QString &title, bool pageNumbers,
                                     Prompter &prompter, QWidget *parent, ExtraPage extraPage)
    : QPrintPreviewDialog(parent), m_model(model), m_title(title), m_pageNumbers(pageNumbers),
      m_prompter(prompter), m_extraPage(std::move(extraPage))
{
    setWindowTitle(QStringLiteral("打印预览窗口"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    // The starting paper follows the list's natural width: landscape when the list is wider than
    // an A4 portrait printable area. The user can still change it here.
    printer()->setPageLayout(defaultGridPageLayout(model));
    printer()->setDocName(title);
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) {
        // Laying out and painting a long list can take a while. The restore below must pair with
        // this set.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        printGridPages(*printer, m_model, m_title, m_pageNumbers, m_extraPage);
        QGuiApplication::restoreOverrideCursor();
    });
    // The toolbar is looked up among the dialog's children; when none is found the dialog just has
    // no PDF button.
    if (auto *toolBar = findChild<QToolBar *>()) {
        toolBar->addSeparator();
        QAction *pdf = toolBar->addAction(QStringLiteral("保存为PDF"));
        pdf->setObjectName(QStringLiteral("saveAsPdfAction"));
        nameControl(toolBar->widgetForAction(pdf), QStringLiteral("saveAsPdfButton"),
                    QStringLiteral("保存为PDF"));
        connect(pdf, &QAction::triggered, this, &GridPreviewDialog::saveAsPdf);
    }
}

void GridPreviewDialog::saveAsPdf()
{
    const QString name = m_title.isEmpty() ? QStringLiteral("列表") : m_title;
    const QString path =
        m_prompter.saveFile(QStringLiteral("保存为PDF"), name + ".pdf",
                            QStringLiteral("PDF文件(*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    // Zero pages means the file could not be written or its text layer could not be rewritten.
    if (printGridToPdf(path, m_model, m_title, m_pageNumbers, printer()->pageLayout(),
                       m_extraPage) == 0)
        m_prompter.warning(QStringLiteral("保存PDF文件发生错误！"));
}

void previewGrid(const QString &title, DataGrid &grid, Prompter &prompter)
{
    if (!grid.isQueried()) {
        prompter.information(QStringLiteral("无查询结果！"));
        return;
    }
    // exec() blocks until the dialog closes, so the dialog's reference to the grid's model never
    // outlives this call.
    GridPreviewDialog preview(grid.model(), title, true, prompter, grid.window());
    preview.exec();
}

void printGridList(DataGrid &grid, Prompter &prompter, const ExtraPage &extraPage)
{
    GridPreviewDialog preview(grid.model(), QString(), false, prompter, grid.window(), extraPage);
    preview.exec();
}

} // namespace lend
