#include "gui/editors/loaneditorform.h"

#include "core/ledger/ratetype.h"
#include "core/store/schedulecolumns.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lend {

namespace {

QLabel *labelFor(const QString &text, QWidget *input)
{
    auto *label = new QLabel(text);
    label->setBuddy(input);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *lineEdit(const QString &name, bool readOnly = false)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

QComboBox *suggestionBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QDateEdit *dateEdit(const QString &name)
{
    auto *edit = new QDateEdit;
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QPushButton *button(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption);
    nameButton(b, name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

LoanEditorForm buildLoanEditorForm(QDialog *window)
{
    LoanEditorForm f;

    // Header: four label and field pairs a row.
    f.billId = lineEdit(QStringLiteral("loanBillIdEdit"));
    f.billId->setMaxLength(50);
    f.enteredAt = new QDateTimeEdit;
    f.enteredAt->setObjectName(QStringLiteral("loanEnteredAtEdit"));
    f.enteredAt->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    f.enteredAt->setCalendarPopup(true);
    f.customer = lineEdit(QStringLiteral("loanCustomerEdit"), true);
    f.customer->setToolTip(QStringLiteral("双击选择客户"));
    f.pickCustomer = new QToolButton;
    f.pickCustomer->setText(QStringLiteral("…"));
    nameControl(f.pickCustomer, QStringLiteral("loanPickCustomerButton"),
                QStringLiteral("选择客户"));
    f.tel = lineEdit(QStringLiteral("loanTelEdit"), true);
    f.mobile = lineEdit(QStringLiteral("loanMobileEdit"), true);
    f.address = lineEdit(QStringLiteral("loanAddressEdit"), true);
    f.idNumber = lineEdit(QStringLiteral("loanIdNumberEdit"), true);
    f.startDate = dateEdit(QStringLiteral("loanStartDateEdit"));
    f.endDate = dateEdit(QStringLiteral("loanEndDateEdit"));
    f.amount = newNumberEdit(kLoanAmountMask);
    f.amount->setObjectName(QStringLiteral("loanAmountEdit"));
    f.rateType = new QComboBox;
    f.rateType->setObjectName(QStringLiteral("loanRateTypeBox"));
    f.rateType->addItems(rateTypeCaptions());
    // The rate is shown with five decimals ("0.00000") and may be typed so.
    f.rate = newNumberEdit(kLoanRateMask.integerDigits, 5);
    f.rate->setObjectName(QStringLiteral("loanRateEdit"));
    f.purpose = suggestionBox(QStringLiteral("loanPurposeBox"));
    f.industry = suggestionBox(QStringLiteral("loanIndustryBox"));
    f.clientType = suggestionBox(QStringLiteral("loanClientTypeBox"));
    f.creditForm = suggestionBox(QStringLiteral("loanCreditFormBox"));
    f.collateral = lineEdit(QStringLiteral("loanCollateralEdit"));
    f.clerk = suggestionBox(QStringLiteral("loanClerkBox"));
    f.tiered = new QComboBox;
    f.tiered->setObjectName(QStringLiteral("loanTieredBox"));
    f.tiered->addItems(
        {QStringLiteral("不采用-按剩余本金计息"), QStringLiteral("采用-如10-20W按20W计息")});
    f.totalDue = lineEdit(QStringLiteral("loanTotalDueEdit"), true);
    f.totalRepaid = lineEdit(QStringLiteral("loanTotalRepaidEdit"), true);
    f.waiting = lineEdit(QStringLiteral("loanWaitingEdit"), true);
    for (QLineEdit *total : {f.totalDue, f.totalRepaid, f.waiting})
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.finishState = new QComboBox;
    f.finishState->setObjectName(QStringLiteral("loanFinishStateBox"));
    f.finishState->addItems({QStringLiteral("待还"), QStringLiteral("已还")});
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
    const auto add =
        [&](const QString &caption, QWidget *input, QLayout *inputLayout = nullptr, int span = 1) {
        if (column + span > 4) {
            ++row;
            column = 0;
        }
        header->addWidget(labelFor(caption, input), row, column * 2);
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
    add(QStringLiteral("联系地址"), f.address, nullptr, 2);
    add(QStringLiteral("放款日期"), f.startDate);
    add(QStringLiteral("到期日期"), f.endDate);
    add(QStringLiteral("贷款金额"), f.amount);
    add(QStringLiteral("分档计息"), f.tiered);
    add(QStringLiteral("利率类别"), f.rateType);
    add(QStringLiteral("利率"), f.rate, rateRow);
    add(QStringLiteral("贷款用途"), f.purpose);
    add(QStringLiteral("所属行业"), f.industry);
    add(QStringLiteral("客户性质"), f.clientType);
    add(QStringLiteral("信用型态"), f.creditForm);
    add(QStringLiteral("抵押资产"), f.collateral, nullptr, 2);
    add(QStringLiteral("业务经办"), f.clerk);
    add(QStringLiteral("归还状态"), f.finishState);
    add(QStringLiteral("应还总额"), f.totalDue);
    add(QStringLiteral("已还总额"), f.totalRepaid);
    add(QStringLiteral("等待归还"), f.waiting);
    for (int c = 1; c < 8; c += 2)
        header->setColumnStretch(c, 1);
    f.rateCheck = new QLabel;
    f.rateCheck->setObjectName(QStringLiteral("loanRateCheckLabel"));
    f.rateWarning = new QLabel;
    f.rateWarning->setObjectName(QStringLiteral("loanRateWarningLabel"));
    f.rateWarning->setWordWrap(true);
    f.rateWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    header->addWidget(f.rateCheck, ++row, 0, 1, 8);
    header->addWidget(f.rateWarning, ++row, 0, 1, 8);

    // The agreement grid, the plan and line buttons beside it.
    f.schedule = new DataGrid;
    f.schedule->setColumns(gridColumns(loanScheduleColumns()));
    f.schedule->setControlName(QStringLiteral("loanScheduleGrid"), QStringLiteral("还贷约定"));
    f.schedule->setRowBackground([](const RowSet &rows, int sourceRow) {
        const int state = rows.fieldIndex(QStringLiteral("GHStu"));
        return rows.value(sourceRow, state).toInt() != 0 ? QColor(255, 230, 230) : QColor();
    });
    f.planPanel = new QWidget;
    auto *panel = new QVBoxLayout(f.planPanel);
    panel->setContentsMargins(0, 0, 0, 0);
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
        QPushButton *b = button(loanPlanCaption(plan), QLatin1String(name));
        panel->addWidget(b);
        f.plans.append({plan, b});
    }
    f.more = button(QStringLiteral("其他功能"), QStringLiteral("loanMoreButton"));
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
    f.addLine = button(QStringLiteral("增加"), QStringLiteral("loanAddLineButton"));
    f.editLine = button(QStringLiteral("修改"), QStringLiteral("loanEditLineButton"));
    f.deleteLine = button(QStringLiteral("删除"), QStringLiteral("loanDeleteLineButton"));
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
    f.remark->setTabChangesFocus(true);
    f.remark->setMaximumHeight(90);
    auto *remarkRow = new QHBoxLayout;
    remarkRow->addWidget(labelFor(QStringLiteral("备    注"), f.remark));
    remarkRow->addWidget(f.remark, 1);

    f.attachments = new QTableWidget(0, 2);
    nameControl(f.attachments, QStringLiteral("loanAttachmentList"),
                QStringLiteral("客户相关附件文件"));
    f.attachments->setHorizontalHeaderLabels({QStringLiteral("文件名称"), QStringLiteral("类型")});
    f.attachments->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    f.attachments->verticalHeader()->hide();
    f.attachments->setSelectionBehavior(QAbstractItemView::SelectRows);
    f.attachments->setSelectionMode(QAbstractItemView::SingleSelection);
    f.attachments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.attachments->setMaximumHeight(110);
    f.addFile = button(QStringLiteral("新增文档"), QStringLiteral("loanAddFileButton"));
    f.importFolder = button(QStringLiteral("目录导入"), QStringLiteral("loanImportFolderButton"));
    f.openFile = button(QStringLiteral("查看/修改(&E)"), QStringLiteral("loanOpenFileButton"));
    f.removeFile = button(QStringLiteral("删除(&D)"), QStringLiteral("loanRemoveFileButton"));
    auto *attachmentGroup = new QGroupBox(QStringLiteral("客户相关附件文件"));
    auto *attachmentRow = new QHBoxLayout(attachmentGroup);
    attachmentRow->addWidget(f.attachments, 1);
    auto *fileButtons = new QVBoxLayout;
    for (QPushButton *b : {f.addFile, f.importFolder, f.openFile, f.removeFile})
        fileButtons->addWidget(b);
    attachmentRow->addLayout(fileButtons);

    f.print = button(QStringLiteral("打印(&P)"), QStringLiteral("loanPrintBillButton"));
    f.earlyRepayment =
        button(QStringLiteral("提前还贷"), QStringLiteral("loanEarlyRepaymentButton"));
    f.save = button(QStringLiteral("保存(&S)"), QStringLiteral("loanSaveButton"));
    f.cancel = button(QStringLiteral("取消(&X)"), QStringLiteral("loanCancelButton"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(f.print);
    bottom->addStretch(1);
    bottom->addWidget(f.earlyRepayment);
    bottom->addWidget(f.save);
    bottom->addWidget(f.cancel);

    auto *layout = new QVBoxLayout(window);
    layout->addLayout(header);
    layout->addWidget(scheduleGroup, 1);
    layout->addLayout(remarkRow);
    layout->addWidget(attachmentGroup);
    layout->addLayout(bottom);
    return f;
}

} // namespace lend
