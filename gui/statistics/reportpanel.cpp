/*
 * Assembles one report panel: a top row with the base date, an optional name box and the run
 * button, a vertical splitter with the DataGrid above a QChartView, and a column of action buttons
 * on the right. The computation and the chart maker come from outside through setComputation and
 * setChart. recompute runs the computation under a LongWork progress window. The maker is kept,
 * not just its chart, so saving and printing can each build a fresh chart laid out at their own
 * size.
 */
#include "gui/statistics/reportpanel.h"

#include "core/common/clock.h"
#include "core/store/runtimevalues.h"
#include "gui/printing/gridpreviewdialog.h"
#include "gui/services/desktopopener.h"
#include "gui/services/longwork.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/sorttoggle.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace lend {

ReportPanel::ReportPanel(const WindowServices &services, const Options &options, QWidget *parent)
    : QWidget(parent), m_services(services), m_options(options)
{
    auto *outer = new QVBoxLayout(this);
    m_top = new QHBoxLayout;
    outer->addLayout(m_top);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    m_baseDate = new QDateEdit;
    // Object names join the prefix to a fixed suffix, so the prefix "loanReport" gives
    // "loanReportDateEdit".
    m_baseDate->setObjectName(options.prefix + QStringLiteral("DateEdit"));
    m_baseDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_baseDate->setCalendarPopup(true);
    // The dateChanged connection is made further down, so setting today's date here starts no
    // computation.
    m_baseDate->setDate(services.clock.today().toQDate());
    auto *dateLabel = new QLabel(QStringLiteral("到期基准时间"));
    dateLabel->setBuddy(m_baseDate);
    m_top->addWidget(dateLabel);
    m_top->addWidget(m_baseDate);
    if (options.nameBox) {
        m_name = new QLineEdit;
        m_name->setObjectName(options.prefix + QStringLiteral("NameEdit"));
        auto *nameLabel = new QLabel(QStringLiteral("名称/拼音码"));
        nameLabel->setBuddy(m_name);
        m_top->addWidget(nameLabel);
        m_top->addWidget(m_name);
        connect(m_name, &QLineEdit::returnPressed, this, &ReportPanel::recompute);
    }
    auto *run = new QPushButton(QStringLiteral("统计(&C)"));
    nameButton(run, options.prefix + QStringLiteral("RunButton"));
    m_top->addWidget(run);
    // The run button followed by this stretch are always the last two items of the row; addControl
    // counts on that.
    m_top->addStretch(1);
    connect(run, &QPushButton::clicked, this, &ReportPanel::recompute);

    // A date picked in the calendar, or set by the program, counts at once; a date being typed
    // counts when the typing is done, not at every digit.
    connect(m_baseDate, &QDateEdit::dateChanged, this, [this] {
        // A date typed digit by digit keeps focus and is skipped here; editingFinished handles it
        // when the typing ends.
        if (!m_baseDate->hasFocus())
            recompute();
    });
    connect(m_baseDate, &QDateEdit::editingFinished, this, [this] {
        // Comparing with the last computed date avoids a second run when a calendar pick has
        // already computed this date and focus then leaves the box.
        if (m_compute && baseDate() != m_computedDate)
            recompute();
    });

    m_grid = new DataGrid;
    setupGrid(*m_grid);
    if (options.sortable)
        m_grid->setSortToggle(&SortToggle::shared());
    m_grid->setControlName(options.prefix + QStringLiteral("Grid"), options.gridName);
    m_chartView = new QChartView;
    m_chartView->setObjectName(options.prefix + QStringLiteral("Chart"));
    m_chartView->setAccessibleName(options.gridName + QStringLiteral("图表"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(260);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_grid);
    split->addWidget(m_chartView);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    body->addWidget(split, 1);
    m_buttons = new QVBoxLayout;
    body->addLayout(m_buttons);

    connect(addButton(QStringLiteral("发送Excel"), QStringLiteral("Export")), &QPushButton::clicked,
            this, &ReportPanel::exportToExcel);
    connect(addButton(QStringLiteral("打印列表"), QStringLiteral("Print")), &QPushButton::clicked,
            this, &ReportPanel::printList);
    if (options.details) {
        connect(addButton(QStringLiteral("查看明细"), QStringLiteral("Details")),
                &QPushButton::clicked, this, &ReportPanel::requestDetails);
        // A double-click on a row does the same as the details button.
        connect(m_grid, &DataGrid::rowDoubleClicked, this, &ReportPanel::requestDetails);
    }
    connect(addButton(QStringLiteral("保存图表"), QStringLiteral("SaveChart")),
            &QPushButton::clicked, this, &ReportPanel::saveChart);
    m_buttons->addStretch(1);
}

ReportPanel::~ReportPanel() = default;

// The object name is prefix, name and "Button", so "loanReport" with "Export" gives
// "loanReportExportButton".
QPushButton *ReportPanel::addButton(const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption);
    nameButton(button, m_options.prefix + name + QStringLiteral("Button"));
    m_buttons->addWidget(button);
    return button;
}

Date ReportPanel::baseDate() const
{
    return Date::fromQDate(m_baseDate->date());
}

void ReportPanel::setBaseDate(Date date)
{
    m_baseDate->setDate(date.toQDate());
}

QString ReportPanel::nameText() const
{
    return m_name ? m_name->text() : QString();
}

QChart *ReportPanel::chart() const
{
    // The view always holds some chart, even a blank one, so a set maker is what tells that a real
    // chart exists.
    return m_makeChart ? m_chartView->chart() : nullptr;
}

void ReportPanel::addControl(QWidget *control)
{
    // Inserting at count minus 2 puts each control before the run button and its stretch. With the
    // four items label, date, run and stretch, the first control goes to index 2 and the next to
    // index 3, so added controls keep their order.
    m_top->insertWidget(m_top->count() - 2, control);
}

void ReportPanel::setComputation(std::function<void(Database &db)> compute)
{
    m_compute = std::move(compute);
}

void ReportPanel::setChart(std::function<QChart *()> make)
{
    m_makeChart = std::move(make);
    // The old chart is read before the switch and deleted after it, because setChart hands the
    // view the new chart and releases the previous one. An empty maker leaves a blank QChart in
    // the view.
    QChart *old = m_chartView->chart();
    m_chartView->setChart(m_makeChart ? m_makeChart() : new QChart);
    delete old;
}

void ReportPanel::renderChart(QPainter &painter, const QRectF &target, const QSizeF &size) const
{
    QGraphicsScene scene;
    // The maker is called without a check, so callers must make sure one is set. The fresh chart
    // belongs to the local scene and goes away with it.
    QChart *chart = m_makeChart();
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(chart->geometry());
    scene.render(&painter, target, scene.sceneRect());
}

void ReportPanel::recompute()
{
    if (!m_compute)
        return;
    // The date is recorded before running, so a failed run still counts as computed for the
    // editingFinished check.
    m_computedDate = baseDate();
    Database *db = m_services.database;
    bool cancelled = false;
    try {
        if (!db)
            throw StoreError(QStringLiteral("no database"));
        // The inner try exists so that wasCancelled is read while the LongWork object is still
        // alive, before the rethrow leaves its scope.
        LongWork work(*db, window(), QStringLiteral("正在统计，请稍候…"));
        try {
            m_compute(*db);
        } catch (const StoreError &) {
            cancelled = work.wasCancelled();
            throw;
        }
        // Success returns here, skipping both the clearing and the warning.
        return;
    } catch (const StoreError &) {
        // After a failure the grid's rows are closed and the chart is reset to a blank one, so
        // chart() returns null until the next good run.
        m_grid->closeRows();
        setChart({});
    }
    // A cancelled run is cleared like a failure but without the warning.
    if (!cancelled)
        m_services.prompter.warning(QStringLiteral("读取数据库发生错误！"));
}

void ReportPanel::requestDetails()
{
    if (m_grid->currentRow() < 0)
        return;
    // The party name is read from the second column's field of the current row; without a current
    // row nothing is emitted.
    const QVariant name = m_grid->currentValue(m_grid->columns().at(1).field);
    emit detailsRequested(name.toString());
}

QImage ReportPanel::chartImage(const QSize &size) const
{
    if (!m_makeChart)
        return {};
    // The white fill gives the PNG an opaque background behind the chart.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderChart(painter, QRectF(QPointF(0, 0), size), size);
    return image;
}

bool ReportPanel::saveChart()
{
    if (!chart()) {
        m_services.prompter.information(QStringLiteral("请先统计，再保存图表！"));
        return false;
    }
    const QString path = m_services.prompter.saveFile(
        QStringLiteral("保存图表"), m_options.gridName + QStringLiteral(".png"),
        QStringLiteral("PNG图片(*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return false;
    // The saved chart is always laid out at 1200 by 700 pixels, whatever size the on-screen view
    // has.
    if (!chartImage(QSize(1200, 700)).save(path, "PNG")) {
        m_services.prompter.warning(QStringLiteral("保存图表发生错误！"));
        return false;
    }
    return true;
}

void ReportPanel::exportToExcel()
{
    exportGridToExcel(m_services.values.displayName, *m_grid, m_services.prompter,
                      m_services.desktop);
}

// The chart comes after the table on a page of its own, across the paper's width, laid out
// as on a screen 1000 pixels wide.
void ReportPanel::printList()
{
    ExtraPage chartPage;
    if (chart()) {
        chartPage = [this](QPainter &painter, const QRectF &area) {
            // The height is capped at 0.6 of the width. On an area 800 wide and 1000 high the
            // height is 480, and the chart is laid out at 1000 by 1000*480/800 = 600 before being
            // scaled into the area.
            const double height = std::min(area.height(), area.width() * 0.6);
            renderChart(painter, QRectF(area.topLeft(), QSizeF(area.width(), height)),
                        QSizeF(1000, 1000 * height / area.width()));
        };
    }
    // Without a chart the extra page stays empty and only the table is printed.
    printGridList(*m_grid, m_services.prompter, chartPage);
}

} // namespace lend
