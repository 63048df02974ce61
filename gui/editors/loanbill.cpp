/*
 * Builds the printable bill of a loan record and previews it, including the rate-type word and the
 * business name printed on loan and financing bills alike. loanBill only fills a Bill from the
 * record and its schedule; previewLoanBill first loads the saved loan and reports a read failure
 * when it cannot.
 */
#include "gui/editors/loanbill.h"

#include "core/common/clock.h"
#include "core/common/money.h"
#include "core/services/editorsession.h"
#include "core/store/ledgerstore.h"
#include "core/store/parameterstore.h"
#include "core/store/runtimevalues.h"
#include "core/store/schedulecolumns.h"
#include "core/store/storeerror.h"
#include "gui/printing/billprinting.h"
#include "gui/services/prompter.h"
#include "gui/services/windowservices.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/listgrid.h"

namespace lend {

QString rateTypeWord(RateType type)
{
    // The ten- and fifteen-day types break out of the switch and get an empty word.
    switch (type) {
    case RateType::Day:
        return QStringLiteral("天");
    case RateType::Month:
        return QStringLiteral("月");
    case RateType::Quarter:
        return QStringLiteral("季");
    case RateType::Year:
        return QStringLiteral("年");
    case RateType::TenDays:
    case RateType::FifteenDays:
        break;
    }
    return {};
}

namespace {

QString dateText(const DateTime &at)
{
    // Bills show dates only, in ISO form; the time of day is dropped.
    return at.date().toIso();
}

} // namespace

Bill loanBill(const LoanRecord &record, const QString &businessName, Date printedOn)
{
    const LoanHeader &h = record.header;
    Bill bill;
    bill.businessName = businessName;
    bill.title = QStringLiteral("贷款单");
    bill.billId = h.billId;
    bill.printedOn = printedOn.toIso();

    bill.partyTitle = QStringLiteral("借款人");
    bill.party = {
        {QStringLiteral("客户名称"), h.clientName}, {QStringLiteral("证件号码"), h.idNumber},
        {QStringLiteral("联系电话"), h.tel},        {QStringLiteral("联系手机"), h.mobile},
        {QStringLiteral("联系人"), h.linkName},     {QStringLiteral("联系地址"), h.address}};

    const QString word = rateTypeWord(h.rateType);
    // A rate of 1.5 by month prints as "1.50000% / 月"; a ten-day rate prints "1.50000%" with no
    // suffix.
    const QString rate = formatFixed(h.rate, 5) + QStringLiteral("%") +
                         (word.isEmpty() ? QString() : QStringLiteral(" / ") + word);
    const QStringList rateTypes = rateTypeCaptions();
    const LoanTotals totals = loanTotals(record.schedule);
    bill.figuresTitle = QStringLiteral("贷款信息");
    bill.figures = {
        {QStringLiteral("贷款金额"), formatAmount(h.amount)},
        {QStringLiteral("登记日期"), dateText(h.enteredAt)},
        {QStringLiteral("放款日期"), dateText(h.startDate)},
        {QStringLiteral("到期日期"), dateText(h.endDate)},
        {QStringLiteral("利率"), rate},
        {QStringLiteral("利率类别"), rateTypes.value(rateTypeCode(h.rateType))},
        {QStringLiteral("贷款用途"), h.purpose},
        {QStringLiteral("抵押资产"), h.collateral},
        {QStringLiteral("信用型态"), h.creditForm},
        {QStringLiteral("业务经办"), h.clerk},
        {QStringLiteral("应还总额"), formatAmount(totals.due)},
        {QStringLiteral("已还总额"), formatAmount(totals.repaid)},
        {QStringLiteral("等待归还"), formatAmount(totals.waiting)},
        {QStringLiteral("归还状态"),
         h.finishState == FinishState::Finished ? QStringLiteral("已还") : QStringLiteral("待还")},
    };

    bill.scheduleTitle = QStringLiteral("还贷约定");
    // The schedule goes through a grid model with the same columns as the editor's grid, so the
    // bill table matches what the editor shows.
    GridModel model;
    model.setColumns(gridColumns(loanScheduleColumns()));
    model.setRows(gridRows(loanScheduleColumns(), record.schedule.lines()));
    bill.schedule = billTable(model);
    bill.remark = h.remark;
    bill.signatures = {QStringLiteral("出借人（签章）"), QStringLiteral("借款人（签字）")};
    return bill;
}

QString billBusinessName(Database *database, const QString &displayName)
{
    if (database) {
        try {
            // A business name that is missing or only whitespace falls back to the display name; a
            // kept name is trimmed.
            if (const auto parameters = ParameterStore(*database).load();
                parameters && !parameters->businessName.trimmed().isEmpty())
                return parameters->businessName.trimmed();
        } catch (const StoreError &) {
            // The bill is printed under the program's name when the parameters cannot be read.
        }
    }
    return displayName;
}

void previewLoanBill(const WindowServices &services, qint64 loanId, QWidget *parent)
{
    if (!services.database) {
        services.prompter.warning(readFailedMessage());
        return;
    }
    std::optional<LoanRecord> record;
    try {
        // load gives an empty result for a missing loan; a StoreError leaves the result empty too,
        // so both end in the same warning.
        record = LoanStore(*services.database, services.clock).load(loanId);
    } catch (const StoreError &) {
        // Reported below with the message of a loan that cannot be read.
    }
    if (!record) {
        services.prompter.warning(readFailedMessage());
        return;
    }
    previewBill(loanBill(*record, billBusinessName(services.database, services.values.displayName),
                         services.clock.today()),
                services.prompter, parent);
}

} // namespace lend
