/*
 * Defines the loan schedule's columns once and the captions of a line's repayment state. Each
 * column names its field, how it is shown and summed, and how its value is read from an
 * AgreementLine.
 */
#include "core/store/schedulecolumns.h"

namespace lend {

QStringList repaymentStateCaptions()
{
    // The captions are listed in GHStu order, 0 unrepaid, 1 repaid and 2 partly repaid, because
    // the state column turns the state into an int to pick one.
    return {QStringLiteral("未还"), QStringLiteral("已还"), QStringLiteral("部分还")};
}

const ListColumns<AgreementLine> &loanScheduleColumns()
{
    using Line = AgreementLine;
    const auto amount = ColumnKind::Amount;
    // The list is a function-local static, so it is built once on the first call and every caller
    // shares the same object; C++ makes that first initialization thread-safe.
    static const ListColumns<Line> columns{
        {.field = "SortIdx",
         .title = "还贷期次",
         .kind = ColumnKind::Integer,
         .footer = ColumnFooter::count("共0期"),
         .width = 70,
         .gridFormat = "第0期",
         .value = &Line::instalment},
        {.field = "YDDate",
         .title = "约定归还日期",
         .kind = ColumnKind::Date,
         .width = 90,
         .gridFormat = "yy-MM-dd",
         .value = [](const Line &l) { return ColumnValue(l.dueDate.date()); }},
        {.field = "BJLift",
         .title = "贷款本金",
         .kind = amount,
         .decimals = 2,
         .width = 90,
         .value = &Line::principalBefore},
        {.field = "PayBJ",
         .title = "归还本金",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Line::principalDue},
        {.field = "PayLX",
         .title = "归还利息",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 80,
         .value = &Line::interestDue},
        {.field = "PayTotal",
         .title = "应还款额",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Line::amountDue},
        {.field = "GHTotal",
         .title = "已还金额",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Line::amountRepaid},
        {.field = "GHStu",
         .title = "归还状态",
         .kind = ColumnKind::Code,
         .codeCaptions = repaymentStateCaptions(),
         .width = 70,
         .value = [](const Line &l) { return ColumnValue(int(l.state)); }},
        {.field = "NeedGH",
         .title = "待归还",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .hidden = true,
         .value = &Line::amountToRepay},
        {.field = "YCGHLX",
         .title = "延期利息",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 80,
         .value = &Line::lateInterest},
        {.field = "YCGHLXGHStu",
         .title = "延期利息归还状态",
         .kind = ColumnKind::Code,
         .codeCaptions = {"未还", "已还"},
         .hidden = true,
         .value = [](const Line &l) { return ColumnValue(int(l.lateInterestRepaid)); }},
    };
    // A reference to the static is returned, so callers never copy the list.
    return columns;
}

} // namespace lend
