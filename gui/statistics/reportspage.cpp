/*
 * Builds the statistics page: a row of checkable tool buttons in one exclusive group above a
 * stacked widget holding one ReportPanel per report. Each panel is then bound to its query's grid
 * columns and to a computation that fills the grid and sets the chart. Button ids, stack indices
 * and m_panels slots are all Report values, which holds because panels are stacked in the order of
 * the reports table and that order matches the enum. Each computation reads the panel's controls
 * at run time and hands setChart a maker that captures the computed data by value.
 */
#include "gui/statistics/reportspage.h"

#include "core/store/ageingreportquery.h"
#include "core/store/financingreportquery.h"
#include "core/store/fundpositionquery.h"
#include "core/store/liquidityquery.h"
#include "core/store/loanreportquery.h"
#include "core/store/partybars.h"
#include "gui/statistics/reportpanel.h"
#include "gui/statistics/statisticscharts.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/listgrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lend {

ReportsPage::ReportsPage(const WindowServices &services, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    auto *outer = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    m_stack = new QStackedWidget;
    outer->addWidget(m_stack, 1);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    // The entries must stay in enum order: each panel's stack index is its position here, and
    // showing() reads that index back as a Report.
    const struct
    {
        Report report;
        const char *caption;
        const char *prefix;
        bool nameBox;
        bool details;
        bool sortable;
    } reports[] = {
        {LoanReport, "贷款日报", "loanReport", true, true, true},
        {FinancingReport, "拆借日报", "financingReport", true, true, true},
        {FundPosition, "资金日报", "fundPosition", false, false, false},
        {Ageing, "逾期账龄", "ageing", false, false, true},
        {Liquidity, "资金缺口", "liquidity", false, false, true},
    };
    for (const auto &r : reports) {
        const QString caption = QString::fromUtf8(r.caption);
        const QString prefix = QString::fromLatin1(r.prefix);
        auto *button = new QToolButton;
        button->setText(caption);
        button->setCheckable(true);
        button->setAutoRaise(true);
        nameButton(button, prefix + QStringLiteral("PageButton"));
        // The button id is the Report value, so idClicked maps straight back to the report.
        m_group->addButton(button, r.report);
        buttons->addWidget(button);
        m_panels[r.report] = addPanel(r.report, caption, prefix, r.nameBox, r.details, r.sortable);
    }
    buttons->addStretch(1);
    // setChecked emits no clicked signal, so no report is computed at start-up.
    m_group->button(LoanReport)->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { showReport(Report(id)); });

    bindLoanReport();
    bindFinancingReport();
    bindFundPosition();
    bindAgeing();
    bindLiquidity();
}

ReportPanel *ReportsPage::addPanel(Report, const QString &caption, const QString &prefix,
                                   bool nameBox, bool details, bool sortable)
{
    auto *panel = new ReportPanel(m_services, {.prefix = prefix,
                                               .gridName = caption,
                                               .nameBox = nameBox,
                                               .details = details,
                                               .sortable = sortable});
    m_stack->addWidget(panel);
    return panel;
}

ReportsPage::Report ReportsPage::showing() const
{
    return Report(m_stack->currentIndex());
}

void ReportsPage::showReport(Report report)
{
    // Checking the button here keeps the group in step when a report is shown from code rather
    // than by a click.
    m_group->button(report)->setChecked(true);
    m_stack->setCurrentIndex(report);
    m_panels[report]->recompute();
}

void ReportsPage::recomputeShowing()
{
    m_panels[showing()]->recompute();
}

void ReportsPage::bindLoanReport()
{
    ReportPanel *panel = m_panels[LoanReport];
    panel->grid()->setColumns(gridColumns(LoanReportQuery::columns()));
    // The lambda keeps only the panel pointer and reads its base date and name text each time it
    // runs.
    panel->setComputation([panel](Database &db) {
        const std::vector<ReportRow> rows =
            LoanReportQuery(db).run({panel->baseDate(), panel->nameText()});
        panel->grid()->setRows(gridRows(LoanReportQuery::columns(), rows));
        // The bars are captured by value, so the maker can be called again for saving or printing
        // long after rows is gone.
        panel->setChart([bars = largestParties(rows)] {
            return partyChart(bars, QStringLiteral("借款人未收回本金与逾期金额（前15名）"),
                              QStringLiteral("逾期本息"));
        });
    });
    connect(panel, &ReportPanel::detailsRequested, this, &ReportsPage::loanDetailsRequested);
}

void ReportsPage::bindFinancingReport()
{
    ReportPanel *panel = m_panels[FinancingReport];
    panel->grid()->setColumns(gridColumns(FinancingReportQuery::columns()));
    panel->setComputation([panel](Database &db) {
        const std::vector<ReportRow> rows =
            FinancingReportQuery(db).run({panel->baseDate(), panel->nameText()});
        panel->grid()->setRows(gridRows(FinancingReportQuery::columns(), rows));
        panel->setChart([bars = largestParties(rows)] {
            return partyChart(bars, QStringLiteral("拆借人未偿还本金与到期未付金额（前15名）"),
                              QStringLiteral("到期未付本息"));
        });
    });
    connect(panel, &ReportPanel::detailsRequested, this, &ReportsPage::financingDetailsRequested);
}

void ReportsPage::bindFundPosition()
{
    ReportPanel *panel = m_panels[FundPosition];
    QList<GridColumn> columns = gridColumns(FundPositionQuery::columns());
    // The first two columns are centred, every footer is dropped and the filter row is hidden.
    columns[0].align = GridColumn::Align::Center;
    columns[1].align = GridColumn::Align::Center;
    for (GridColumn &column : columns)
        column.footer = {};
    panel->grid()->setColumns(columns);
    panel->grid()->setFilterRowVisible(false);
    panel->setComputation([panel](Database &db) {
        // The fund position takes only the base date, since its panel has no name box.
        const std::vector<FundPositionRow> rows = FundPositionQuery(db).run(panel->baseDate());
        panel->grid()->setRows(gridRows(FundPositionQuery::columns(), rows));
        panel->setChart(
            [placement = FundPlacement::of(rows)] { return fundPlacementChart(placement); });
    });
}

void ReportsPage::bindAgeing()
{
    ReportPanel *panel = m_panels[Ageing];
    panel->grid()->setColumns(gridColumns(AgeingReportQuery::columns()));
    panel->setComputation([panel](Database &db) {
        const std::vector<AgeingRow> rows = AgeingReportQuery(db).run(panel->baseDate());
        panel->grid()->setRows(gridRows(AgeingReportQuery::columns(), rows));
        panel->setChart([rows] { return ageingChart(rows); });
    });
}

// The range is the days after the base date; its running total starts from the cash at hand
// on the base date.
void ReportsPage::bindLiquidity()
{
    ReportPanel *panel = m_panels[Liquidity];
    m_liquidityDays = new QSpinBox;
    m_liquidityDays->setObjectName(QStringLiteral("liquidityDaysBox"));
    // With base date D and the default of 30, the query covers D plus 1 through D plus 30; the box
    // allows 1 to 366 days.
    m_liquidityDays->setRange(1, 366);
    m_liquidityDays->setValue(30);
    auto *daysLabel = new QLabel(QStringLiteral("此后天数"));
    daysLabel->setBuddy(m_liquidityDays);
    m_liquidityByWeek = new QCheckBox(QStringLiteral("按周汇总"));
    nameButton(m_liquidityByWeek, QStringLiteral("liquidityByWeekBox"));
    panel->addControl(daysLabel);
    panel->addControl(m_liquidityDays);
    panel->addControl(m_liquidityByWeek);
    // clicked fires only on a user's click, and editingFinished only once the day count has been
    // entered.
    connect(m_liquidityByWeek, &QCheckBox::clicked, panel, &ReportPanel::recompute);
    connect(m_liquidityDays, &QSpinBox::editingFinished, panel, &ReportPanel::recompute);

    panel->grid()->setColumns(gridColumns(LiquidityQuery::dayColumns()));
    // A row turns light red when its running total is below zero; the field index is looked up
    // again for each row.
    panel->grid()->setRowBackground([](const RowSet &rows, int row) {
        const int running = rows.fieldIndex(QStringLiteral("running"));
        return rows.value(row, running).toDouble() < 0 ? QColor(255, 205, 205) : QColor();
    });
    panel->setComputation([this, panel](Database &db) {
        const Date base = panel->baseDate();
        const LiquidityView view =
            LiquidityQuery(db).run({base.addDays(1), base.addDays(m_liquidityDays->value())});
        const bool byWeek = m_liquidityByWeek->isChecked();
        const std::vector<LiquidityRow> rows =
            byWeek ? LiquidityQuery::byWeek(view.days) : view.days;
        const ListColumns<LiquidityRow> &columns =
            byWeek ? LiquidityQuery::weekColumns() : LiquidityQuery::dayColumns();
        // Columns are swapped only when their count differs from the grid's, which is how the day
        // and week layouts are told apart.
        if (panel->grid()->columns().size() != static_cast<qsizetype>(columns.size()))
            panel->grid()->setColumns(gridColumns(columns));
        panel->grid()->setRows(gridRows(columns, rows));
        // The maker captures whichever rows were shown, daily or weekly, by value.
        panel->setChart([rows] { return liquidityChart(rows); });
    });
}

} // namespace lend
