/*
 * Creates every control of the financing editor and lays them out on the given window. It returns
 * their pointers in a FinancingEditorForm, so the window can fill them and connect their signals.
 * The header uses a three-pairs-a-row grid. The schedule grid shades lines by a state field and
 * has the plan and line buttons beside it. Below come the totals, remark, attachment group and
 * bottom button bar. The window owns the widgets once the layout is installed; the form only
 * points at them.
 */
#include "gui/editors/financingeditorform.h"

#include "core/ledger/amountinput.h"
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

FinancingEditorForm buildFinancingEditorForm(QDialog *window)
{
    FinancingEditorForm f;

    f.billId = editorLineEdit(QStringLiteral("financingBillIdEdit"));
    // The bill number is capped at 50 characters.
    f.billId->setMaxLength(50);
    f.enteredAt = new QDateTimeEdit;
    f.enteredAt->setObjectName(QStringLiteral("financingEnteredAtEdit"));
    f.enteredAt->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    f.enteredAt->setCalendarPopup(true);
    // The provider and its contact fields are read-only, so the window fills them rather than the
    // user typing them.
    f.provider = editorLineEdit(QStringLiteral("financingProviderEdit"), true);
    f.provider->setToolTip(QStringLiteral("双击选择拆借人"));
    f.pickProvider = new QToolButton;
    f.pickProvider->setText(QStringLiteral("…"));
    nameControl(f.pickProvider, QStringLiteral("financingPickProviderButton"),
                QStringLiteral("选择拆借人"));
    f.tel = editorLineEdit(QStringLiteral("financingTelEdit"), true);
    f.mobile = editorLineEdit(QStringLiteral("financingMobileEdit"), true);
    f.address = editorLineEdit(QStringLiteral("financingAddressEdit"), true);
    f.bankNo = editorLineEdit(QStringLiteral("financingBankNoEdit"), true);
    f.startDate = editorDateEdit(QStringLiteral("financingStartDateEdit"));
    f.endDate = editorDateEdit(QStringLiteral("financingEndDateEdit"));
    f.amount = newNumberEdit(kAmountMask);
    f.amount->setObjectName(QStringLiteral("financingAmountEdit"));
    f.rateType = new QComboBox;
    f.rateType->setObjectName(QStringLiteral("financingRateTypeBox"));
    f.rateType->addItems(rateTypeCaptions());
    // The rate box uses its own financing mask, not the amount mask.
    f.rate = newNumberEdit(kFinancingRateMask);
    f.rate->setObjectName(QStringLiteral("financingRateEdit"));
    f.clerk = editorSuggestionBox(QStringLiteral("financingClerkBox"));

    // The provider and rate inputs become small row layouts, which add() places in the grid
    // instead of the bare widget.
    auto *providerRow = new QHBoxLayout;
    providerRow->setSpacing(2);
    providerRow->addWidget(f.provider, 1);
    providerRow->addWidget(f.pickProvider);
    auto *rateRow = new QHBoxLayout;
    rateRow->setSpacing(2);
    rateRow->addWidget(f.rate, 1);
    rateRow->addWidget(new QLabel(QStringLiteral("%")));

    // Header: three label and field pairs a row.
    auto *header = new QGridLayout;
    int row = 0;
    int column = 0;
    // Each pair takes span slots of three; a slot is two grid columns, the label at column*2 and
    // the input over span*2-1 columns. A pair that would pass slot 3 starts a new row. The calls
    // below fill row 0 with bill number, date and provider, row 1 with the phone, mobile and bank
    // number, row 2 with the address over five columns, row 3 with dates and amount, and row 4
    // with rate type, rate and clerk.
    const auto add =
        [&](const QString &caption, QWidget *input, QLayout *inputLayout = nullptr, int span = 1) {
        if (column + span > 3) {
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
    add(QStringLiteral("融资单号"), f.billId);
    add(QStringLiteral("登记日期"), f.enteredAt);
    add(QStringLiteral("拆 借 人"), f.provider, providerRow);
    add(QStringLiteral("联系电话"), f.tel);
    add(QStringLiteral("联系手机"), f.mobile);
    add(QStringLiteral("银行帐号"), f.bankNo);
    add(QStringLiteral("联系地址"), f.address, nullptr, 3);
    add(QStringLiteral("融资日期"), f.startDate);
    add(QStringLiteral("到期日期"), f.endDate);
    add(QStringLiteral("融资金额"), f.amount);
    add(QStringLiteral("利率类别"), f.rateType);
    add(QStringLiteral("利率"), f.rate, rateRow);
    add(QStringLiteral("业务经办"), f.clerk);
    // Only the input columns 1, 3 and 5 stretch, so the labels keep their width.
    for (int c = 1; c < 6; c += 2)
        header->setColumnStretch(c, 1);
    f.rates = new QLabel;
    f.rates->setObjectName(QStringLiteral("financingRatesLabel"));
    // Row is still 4 after the last add, so ++row puts the rates label on its own row 5, spanning
    // all six columns.
    header->addWidget(f.rates, ++row, 0, 1, 6);

    // The agreement grid, the plan and line buttons beside it.
    f.schedule = new DataGrid;
    f.schedule->setColumns(gridColumns(financingScheduleColumns()));
    f.schedule->setControlName(QStringLiteral("financingScheduleGrid"),
                               QStringLiteral("付息及归还约定"));
    // Lines whose GHStu field is non-zero get a light red background; all others get a default
    // QColor.
    f.schedule->setRowBackground([](const RowSet &rows, int sourceRow) {
        const int state = rows.fieldIndex(QStringLiteral("GHStu"));
        return rows.value(sourceRow, state).toInt() != 0 ? QColor(255, 230, 230) : QColor();
    });
    f.planPanel = new QWidget;
    auto *panel = new QVBoxLayout(f.planPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    // The order of this list is the order of the buttons in the panel and of f.plans.
    const QList<std::pair<FinancingPlan, const char *>> plans{
        {FinancingPlan::LumpSum, "financingLumpSumButton"},
        {FinancingPlan::PeriodicInterest, "financingPeriodicInterestButton"},
        {FinancingPlan::PeriodicInterestAdvance, "financingPeriodicInterestAdvanceButton"},
    };
    for (const auto &[plan, name] : plans) {
        // The captions break their lines with "\r", which a button shows as a line break.
        QString caption = financingPlanCaption(plan);
        // The plan captions break their lines with "\r", and each "\r" becomes a line break on the
        // button.
        caption.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QPushButton *b = editorButton(caption, QLatin1String(name));
        // The spoken caption has its "\r" removed, so the accessible name is read as one phrase.
        b->setAccessibleName(spokenCaption(financingPlanCaption(plan)).remove(QLatin1Char('\r')));
        panel->addWidget(b);
        f.plans.append({plan, b});
    }
    f.more = editorButton(QStringLiteral("其他功能"), QStringLiteral("financingMoreButton"));
    // The menu is parented to the button, and setMenu makes a click on the button open it; its two
    // actions are kept in the form for the window to connect.
    auto *menu = new QMenu(f.more);
    menu->setObjectName(QStringLiteral("financingMoreMenu"));
    f.exportSchedule = menu->addAction(QStringLiteral("输出还贷约定到Excel"));
    f.exportSchedule->setObjectName(QStringLiteral("financingExportScheduleAction"));
    menu->addSeparator();
    f.clearOpenLines = menu->addAction(QStringLiteral("清除所有未归还约定（便于重建约定）"));
    f.clearOpenLines->setObjectName(QStringLiteral("financingClearOpenLinesAction"));
    f.more->setMenu(menu);
    panel->addSpacing(6);
    panel->addWidget(f.more);
    panel->addSpacing(6);
    f.addLine = editorButton(QStringLiteral("增加"), QStringLiteral("financingAddLineButton"));
    f.editLine = editorButton(QStringLiteral("修改"), QStringLiteral("financingEditLineButton"));
    f.deleteLine =
        editorButton(QStringLiteral("删除"), QStringLiteral("financingDeleteLineButton"));
    panel->addWidget(f.addLine);
    panel->addWidget(f.editLine);
    panel->addWidget(f.deleteLine);
    panel->addStretch(1);

    auto *scheduleGroup = new QGroupBox(QStringLiteral("付息及归还约定"));
    auto *scheduleRow = new QHBoxLayout(scheduleGroup);
    scheduleRow->addWidget(f.schedule, 1);
    scheduleRow->addWidget(f.planPanel);

    // Totals, state, remark and attachments.
    f.principal = editorLineEdit(QStringLiteral("financingPrincipalEdit"), true);
    f.repaid = editorLineEdit(QStringLiteral("financingRepaidEdit"), true);
    f.waiting = editorLineEdit(QStringLiteral("financingWaitingEdit"), true);
    for (QLineEdit *total : {f.principal, f.repaid, f.waiting})
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The state box is disabled, so it only shows the state; its item order is 0 for unpaid and 1
    // for paid.
    f.finishState = new QComboBox;
    f.finishState->setObjectName(QStringLiteral("financingFinishStateBox"));
    f.finishState->addItems({QStringLiteral("未付"), QStringLiteral("已付")});
    f.finishState->setEnabled(false);
    auto *totals = new QHBoxLayout;
    const QList<std::pair<QString, QWidget *>> totalFields{
        {QStringLiteral("应还本金"), f.principal},
        {QStringLiteral("已还本金"), f.repaid},
        {QStringLiteral("等待支付"), f.waiting},
        {QStringLiteral("支付状态"), f.finishState},
    };
    // Each total gets its label and a stretching input on the same row.
    for (const auto &[caption, input] : totalFields) {
        totals->addWidget(editorLabel(caption, input));
        totals->addWidget(input, 1);
    }

    f.remark = new QPlainTextEdit;
    f.remark->setObjectName(QStringLiteral("financingRemarkEdit"));
    // Tab leaves the remark instead of inserting a tab character.
    f.remark->setTabChangesFocus(true);
    f.remark->setMaximumHeight(90);
    auto *remarkRow = new QHBoxLayout;
    remarkRow->addWidget(editorLabel(QStringLiteral("备    注"), f.remark));
    remarkRow->addWidget(f.remark, 1);

    // The "financing" prefix gives the attachment controls names such as
    // "financingAttachmentList".
    const AttachmentControls files = buildAttachmentControls(QStringLiteral("financing"));
    f.attachments = files.list;
    f.addFile = files.add;
    f.importFolder = files.import;
    f.openFile = files.open;
    f.removeFile = files.remove;

    f.print = editorButton(QStringLiteral("打印(&P)"), QStringLiteral("financingPrintBillButton"));
    f.earlyPayment =
        editorButton(QStringLiteral("提前支付"), QStringLiteral("financingEarlyPaymentButton"));
    f.save = editorButton(QStringLiteral("保存(&S)"), QStringLiteral("financingSaveButton"));
    f.cancel = editorButton(QStringLiteral("取消(&X)"), QStringLiteral("financingCancelButton"));
    // Print sits alone on the left; the stretch pushes the other three buttons to the right.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(f.print);
    bottom->addStretch(1);
    bottom->addWidget(f.earlyPayment);
    bottom->addWidget(f.save);
    bottom->addWidget(f.cancel);

    // Installing the layout on `window` reparents every widget to it. The schedule group alone has
    // stretch 1, so it takes any extra height.
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(header);
    layout->addWidget(scheduleGroup, 1);
    layout->addLayout(totals);
    layout->addLayout(remarkRow);
    layout->addWidget(files.group);
    layout->addLayout(bottom);
    return f;
}

} // namespace lend
