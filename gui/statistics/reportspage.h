// The statistics page "统计" of the main window: five buttons of one group, "贷款日报"
// (pressed at start), "拆借日报", "资金日报", "逾期账龄" and "资金缺口", each showing its report
// and computing it anew. The toolbar's "统计" recomputes the report showing. The reports are
// the engine's queries; the page binds them to their panels and charts.
#pragma once

#include "gui/services/windowservices.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QSpinBox;
class QStackedWidget;

namespace lend {

class ReportPanel;

class ReportsPage : public QWidget
{
    Q_OBJECT
public:
    enum Report { LoanReport, FinancingReport, FundPosition, Ageing, Liquidity, ReportCount };

    explicit ReportsPage(const WindowServices &services, QWidget *parent = nullptr);

    Report showing() const;
    // Shows the report (as its button does) and computes it.
    void showReport(Report report);
    void recomputeShowing();
    ReportPanel *panel(Report report) const { return m_panels[report]; }

signals:
    // "查看明细" on the loan report (a customer's name) or the financing report (a provider's).
    void loanDetailsRequested(const QString &customer);
    void financingDetailsRequested(const QString &provider);

private:
    ReportPanel *addPanel(Report report, const QString &caption, const QString &prefix,
                          bool nameBox, bool details, bool sortable);
    void bindLoanReport();
    void bindFinancingReport();
    void bindFundPosition();
    void bindAgeing();
    void bindLiquidity();

    const WindowServices &m_services;
    QButtonGroup *m_group;
    QStackedWidget *m_stack;
    ReportPanel *m_panels[ReportCount] = {};
    QSpinBox *m_liquidityDays = nullptr;
    QCheckBox *m_liquidityByWeek = nullptr;
};

} // namespace lend
