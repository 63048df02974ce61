/*
 * Fills a Bill from a financing record's header and schedule for printing. The header supplies the
 * party block and most figures. The totals and the nominal and effective rates are derived from
 * the schedule and the record. The schedule table is built through a GridModel using the same
 * column set as the editor's grid.
 */
#include "gui/editors/financingbill.h"

#include "core/common/money.h"
#include "core/ledger/ratecheck.h"
#include "core/ledger/scheduletotals.h"
#include "core/store/schedulecolumns.h"
#include "gui/editors/editorcontrols.h"
#include "gui/editors/loanbill.h"
#include "gui/printing/billprinting.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/listgrid.h"

namespace lend {

Bill financingBill(const FinancingRecord &record, const QString &businessName, Date printedOn)
{
    const FinancingHeader &h = record.header;
    Bill bill;
    bill.businessName = businessName;
    bill.title = QStringLiteral("融资单");
    bill.billId = h.billId;
    bill.printedOn = printedOn.toIso();

    bill.partyTitle = QStringLiteral("拆借人");
    bill.party = {
        {QStringLiteral("拆 借 人"), h.clientName}, {QStringLiteral("联系人"), h.linkName},
        {QStringLiteral("联系电话"), h.tel},        {QStringLiteral("联系手机"), h.mobileCode},
        {QStringLiteral("银行帐号"), h.bankNo},     {QStringLiteral("联系地址"), h.address}};

    // The rate reads with five decimals and, when the rate type has a word, a " / word" suffix;
    // 4.35 with no word gives "4.35000%".
    const QString word = rateTypeWord(h.rateType);
    const QString rate = formatFixed(h.rate, 5) + QStringLiteral("%") +
                         (word.isEmpty() ? QString() : QStringLiteral(" / ") + word);
    // The totals come from the schedule lines and the header amount, not from the editor's total
    // fields.
    const FinancingTotals totals = financingTotals(record.schedule, h.amount);
    const FinancingRates rates = financingRates(record);
    bill.figuresTitle = QStringLiteral("融资信息");
    // QStringList::value gives an empty caption for a rate-type code outside the list. Only
    // FinishState::Finished prints the paid state; every other state prints the unpaid one.
    bill.figures = {
        {QStringLiteral("融资金额"), formatAmount(h.amount)},
        {QStringLiteral("登记日期"), h.enteredAt.date().toIso()},
        {QStringLiteral("融资日期"), h.startDate.date().toIso()},
        {QStringLiteral("到期日期"), h.endDate.date().toIso()},
        {QStringLiteral("利率"), rate},
        {QStringLiteral("利率类别"), rateTypeCaptions().value(rateTypeCode(h.rateType))},
        {QStringLiteral("名义年利率"), percentText(rates.annualRate)},
        {QStringLiteral("实际年化成本"), percentText(rates.effectiveAnnualRate)},
        {QStringLiteral("业务经办"), h.clerk},
        {QStringLiteral("应还本金"), formatAmount(totals.principal)},
        {QStringLiteral("已还本金"), formatAmount(totals.repaidPrincipal)},
        {QStringLiteral("等待支付"), formatAmount(totals.waiting)},
        {QStringLiteral("支付状态"),
         h.finishState == FinishState::Finished ? QStringLiteral("已付") : QStringLiteral("未付")},
    };

    bill.scheduleTitle = QStringLiteral("付息及归还约定");
    // Uses financingScheduleColumns, as the editor's schedule grid does, so the printed table has
    // the editor's columns.
    GridModel model;
    model.setColumns(gridColumns(financingScheduleColumns()));
    model.setRows(gridRows(financingScheduleColumns(), record.schedule.lines()));
    bill.schedule = billTable(model);
    bill.remark = h.remark;
    bill.signatures = {QStringLiteral("出借人（签字）"), QStringLiteral("借款人（签章）")};
    return bill;
}

} // namespace lend
