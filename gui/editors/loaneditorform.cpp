/*
 * Builds the loan editor's widgets and layout on a given dialog and returns them as a
 * LoanEditorForm, leaving all signal wiring to its caller. The header is a grid of labelled
 * fields, four to a row, followed by the rate check and warning labels. Below come the schedule
 * grid with its plan, "其他功能" and line buttons, the remark, the attachment group and the bottom
 * button row.
 */
#include "gui/editors/loaneditorform.h"

#include "core/ledger/ratetype.h"
#include "core/store/schedulecolumns.h"
#include "gui/editors/editorcontrols.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/listgrid.h"
#include "gui/widgets/numberedit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lend {

LoanEditorForm buildLoanEditorForm(QDialog *window)
{
    LoanEditorForm f;

    // Header: four label and field pairs a row.
    f.billId = editorLineEdit(QStringLiteral("loanBillIdEdit"));
    // Limits the bill number to 50 characters.
    f.billId->setMaxLength(50);
    f.enteredAt = new QDateTimeEdit;
    f.enteredAt->setObjectName(QStringLiteral("loanEnteredAtEdit"));
    f.enteredAt->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    f.enteredAt->setCalendarPopup(true);
    f.customer = editorLineEdit(QStringLiteral("loanCustomerEdit"), true);
    f.customer->setToolTip(QStringLiteral("双击选择客户"));
    f.pickCustomer = new QToolButton;
    f.pickCustomer->setText(QStringLiteral("…"));
    nameControl(f.pickCustomer, QStringLiteral("loanPickCustomerButton"),
                QStringLiteral("选择客户"));
    f.tel = editorLineEdit(QStringLiteral("loanTelEdit"), true);
    f.mobile = editorLineEdit(QStringLiteral("loanMobileEdit"), true);
    f.address = editorLineEdit(QStringLiteral("loanAddressEdit"), true);
    f.idNumber = editorLineEdit(QStringLiteral("loanIdNumberEdit"), true);
    f.startDate = editorDateEdit(QStringLiteral("loanStartDateEdit"));
    f.endDate = editorDateEdit(QStringLiteral("loanEndDateEdit"));
    // The amount box uses the loan amount mask for its digits and decimals.
    f.amount = newNumberEdit(kLoanAmountMask);
    f.amount->setObjectName(QStringLiteral("loanAmountEdit"));
    f.rateType = new QComboBox;
    f.rateType->setObjectName(QStringLiteral("loanRateTypeBox"));
    // The captions' order gives the combo index used as the rate-type code.
    f.rateType->addItems(rateTypeCaptions());
    // The rate is shown with five decimals ("0.00000") and may be typed so.
    f.rate = newNumberEdit(kLoanRateMask.integerDigits, 5);
    f.rate->setObjectName(QStringLiteral("loanRateEdit"));
    f.purpose = editorSuggestionBox(QStringLiteral("loanPurposeBox"));
    f.industry = editorSuggestionBox(QStringLiteral("loanIndustryBox"));
    f.clientType = editorSuggestionBox(QStringLiteral("loanClientTypeBox"));
    f.creditForm = editorSuggestionBox(QStringLiteral("loanCreditFormBox"));
    f.collateral = editorLineEdit(QStringLiteral("loanCollateralEdit"));
    f.clerk = editorSuggestionBox(QStringLiteral("loanClerkBox"));
    f.tiered = new QComboBox;
    f.tiered->setObjectName(QStringLiteral("loanTieredBox"));
    // Index 0 turns the tiered interest option off and index 1 turns it on.
    f.tiered->addItems(
        {QStringLiteral("不采用-按剩余本金计息"), QStringLiteral("采用-如10-20W按20W计息")});
    f.totalDue = editorLineEdit(QStringLiteral("loanTotalDueEdit"), true);
    f.totalRepaid = editorLineEdit(QStringLiteral("loanTotalRepaidEdit"), true);
    f.waiting = editorLineEdit(QStringLiteral("loanWaitingEdit"), true);
    // Totals are right-aligned so amounts line up like figures.
    for (QLineEdit *total : {f.totalDue, f.totalRepaid, f.waiting})
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.finishState = new QComboBox;
    f.finishState->setObjectName(QStringLiteral("loanFinishStateBox"));
    f.finishState->addItems({QStringLiteral("待还"), QStringLiteral("已还")});
    // The finish state is only displayed; the user cannot change it.
    f.finishState->setEnabled(false);

    auto *customerRow = new QHBoxLayout;
    customerRow->setSpacing(2);
    customerRow->addWidget(f.customer, 1);
    customerRow->addWidget(f.pickCustomer);
    auto *rateRow = new QHBoxLayout;
    rateRow->setSpacing(2);
    rateRow->addWidget(f.rate, 1);
    rateRow->addWidget(new QLabel(QStringLiteral("%")));

    auto *header = new QGridLayout;
    int row = 0;
    int column = 0;
    // Each field takes two grid columns, the label at column*2 and the input at column*2+1,
    // spanning span*2-1 columns so a wide field also covers the next pair's label column; a field
    // that would pass the fourth slot starts a new row.
    const auto add =
        [&](const QString &caption, QWidget *input, QLayout *inputLayout = nullptr, int span = 1) {
        if (column + span > 4) {
            ++row;
            column = 0;
        }
        header->addWidget(editorLabel(caption, input), row, column * 2);
        if (inputLayout)
            header->addLayout(inputLayout, row, column * 2 + 1, 1, span * 2 - 1);
        else
            header->addWidget(input, row, column * 2 + 1, 1, span * 2 - 1);
        column += span;
    };
    add(QStringLiteral("借贷单号"), f.billId);
    add(QStringLiteral("登记日期"), f.enteredAt);
    add(QStringLiteral("客户名称"), f.customer, customerRow);
    add(QStringLiteral("证件号码"), f.idNumber);
    add(QStringLiteral("联系电话"), f.tel);
    add(QStringLiteral("联系手机"), f.mobile);
    // Traced: tel and mobile take slots 0 and 1 of the second row, and the address at slot 2 with
    // span 2 fits exactly (2+2=4), its input covering grid columns 5 to 7.
    add(QStringLiteral("联系地址"), f.address, nullptr, 2);
    add(QStringLiteral("放款日期"), f.startDate);
    add(QStringLiteral("到期日期"), f.endDate);
    add(QStringLiteral("贷款金额"), f.amount);
    // The amount and the tiered option close the third row (start date, end date, amount, tiered).
    add(QStringLiteral("分档计息"), f.tiered);
    add(QStringLiteral("利率类别"), f.rateType);
    add(QStringLiteral("利率"), f.rate, rateRow);
    add(QStringLiteral("贷款用途"), f.purpose);
    add(QStringLiteral("所属行业"), f.industry);
    add(QStringLiteral("客户性质"), f.clientType);
    add(QStringLiteral("信用型态"), f.creditForm);
    // The collateral takes the last two slots of the fifth row, after client type and credit form.
    add(QStringLiteral("抵押资产"), f.collateral, nullptr, 2);
    add(QStringLiteral("业务经办"), f.clerk);
    add(QStringLiteral("归还状态"), f.finishState);
    add(QStringLiteral("应还总额"), f.totalDue);
    add(QStringLiteral("已还总额"), f.totalRepaid);
    // The "waiting" total is alone on the seventh header row.
    add(QStringLiteral("等待归还"), f.waiting);
    // Only the input columns 1, 3, 5 and 7 stretch, so labels keep their natural width.
    for (int c = 1; c < 8; c += 2)
        header->setColumnStretch(c, 1);
    f.rateCheck = new QLabel;
    f.rateCheck->setObjectName(QStringLiteral("loanRateCheckLabel"));
    f.rateWarning = new QLabel;
    f.rateWarning->setObjectName(QStringLiteral("loanRateWarningLabel"));
    f.rateWarning->setWordWrap(true);
    f.rateWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    // Both labels span all eight columns on their own rows below the last field row.
    header->addWidget(f.rateCheck, ++row, 0, 1, 8);
    header->addWidget(f.rateWarning, ++row, 0, 1, 8);

    // The agreement grid, the plan and line buttons beside it.
    f.schedule = new DataGrid;
    f.schedule->setColumns(gridColumns(loanScheduleColumns()));
    f.schedule->setControlName(QStringLiteral("loanScheduleGrid"), QStringLiteral("还贷约定"));
    // Lines whose GHStu field is nonzero are tinted light red; the column index is looked up by
    // name on every call.
    f.schedule->setRowBackground([](const RowSet &rows, int sourceRow) {
        const int state = rows.fieldIndex(QStringLiteral("GHStu"));
        return rows.value(sourceRow, state).toInt() != 0 ? QColor(255, 230, 230) : QColor();
    });
    f.planPanel = new QWidget;
    auto *panel = new QVBoxLayout(f.planPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    // Seven plans in button order; each pair holds the plan and the button's object name.
    const QList<std::pair<LoanPlan, const char *>> plans{
        {LoanPlan::LumpSum, "loanLumpSumButton"},
        {LoanPlan::InterestFirst, "loanInterestFirstButton"},
        {LoanPlan::EqualPrincipal, "loanEqualPrincipalButton"},
        {LoanPlan::EqualPrincipalAdvance, "loanEqualPrincipalAdvanceButton"},
        {LoanPlan::Annuity, "loanAnnuityButton"},
        {LoanPlan::PeriodicInterest, "loanPeriodicInterestButton"},
        {LoanPlan::PeriodicInterestAdvance, "loanPeriodicInterestAdvanceButton"},
    };
    for (const auto &[plan, name] : plans) {
        QPushButton *b = editorButton(loanPlanCaption(plan), QLatin1String(name));
        panel->addWidget(b);
        // The plan and button pairs in f.plans are what the window's caller connects.
        f.plans.append({plan, b});
    }
    f.more = editorButton(QStringLiteral("其他功能"), QStringLiteral("loanMoreButton"));
    // The menu is parented to the button, so it is deleted with it.
    auto *menu = new QMenu(f.more);
    menu->setObjectName(QStringLiteral("loanMoreMenu"));
    f.adjustInterest = menu->addAction(QStringLiteral("调整应还利息"));
    f.adjustInterest->setObjectName(QStringLiteral("loanAdjustInterestAction"));
    menu->addSeparator();
    f.exportSchedule = menu->addAction(QStringLiteral("输出还贷约定到Excel"));
    f.exportSchedule->setObjectName(QStringLiteral("loanExportScheduleAction"));
    menu->addSeparator();
    f.clearOpenLines = menu->addAction(QStringLiteral("清除所有未归还约定（便于重建约定）"));
    f.clearOpenLines->setObjectName(QStringLiteral("loanClearOpenLinesAction"));
    f.clearKeepingLateInterest =
        menu->addAction(QStringLiteral("清除所有未归还约定（不包含有延期利息的约定）"));
    f.clearKeepingLateInterest->setObjectName(QStringLiteral("loanClearKeepingLateAction"));
    f.more->setMenu(menu);
    panel->addSpacing(6);
    panel->addWidget(f.more);
    panel->addSpacing(6);
    f.addLine = editorButton(QStringLiteral("增加"), QStringLiteral("loanAddLineButton"));
    f.editLine = editorButton(QStringLiteral("修改"), QStringLiteral("loanEditLineButton"));
    f.deleteLine = editorButton(QStringLiteral("删除"), QStringLiteral("loanDeleteLineButton"));
    panel->addWidget(f.addLine);
    panel->addWidget(f.editLine);
    panel->addWidget(f.deleteLine);
    panel->addStretch(1);

    auto *scheduleGroup = new QGroupBox(QStringLiteral("还贷约定"));
    auto *scheduleRow = new QHBoxLayout(scheduleGroup);
    scheduleRow->addWidget(f.schedule, 1);
    scheduleRow->addWidget(f.planPanel);

    // The remark and the attachment files.
    f.remark = new QPlainTextEdit;
    f.remark->setObjectName(QStringLiteral("loanRemarkEdit"));
    // Tab leaves the remark instead of inserting a tab character.
    f.remark->setTabChangesFocus(true);
    f.remark->setMaximumHeight(90);
    auto *remarkRow = new QHBoxLayout;
    remarkRow->addWidget(editorLabel(QStringLiteral("备    注"), f.remark));
    remarkRow->addWidget(f.remark, 1);

    // The attachment controls are built with the "loan" prefix and only their pieces are kept in
    // the form.
    const AttachmentControls files = buildAttachmentControls(QStringLiteral("loan"));
    f.attachments = files.list;
    f.addFile = files.add;
    f.importFolder = files.import;
    f.openFile = files.open;
    f.removeFile = files.remove;

    f.print = editorButton(QStringLiteral("打印(&P)"), QStringLiteral("loanPrintBillButton"));
    f.earlyRepayment =
        editorButton(QStringLiteral("提前还贷"), QStringLiteral("loanEarlyRepaymentButton"));
    f.save = editorButton(QStringLiteral("保存(&S)"), QStringLiteral("loanSaveButton"));
    f.cancel = editorButton(QStringLiteral("取消(&X)"), QStringLiteral("loanCancelButton"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(f.print);
    bottom->addStretch(1);
    bottom->addWidget(f.earlyRepayment);
    bottom->addWidget(f.save);
    bottom->addWidget(f.cancel);

    // The layout is installed on the given dialog; the schedule group gets stretch 1, so extra
    // height goes to the grid.
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(header);
    layout->addWidget(scheduleGroup, 1);
    layout->addLayout(remarkRow);
    layout->addWidget(files.group);
    layout->addLayout(bottom);
    return f;
}

} // namespace lend
