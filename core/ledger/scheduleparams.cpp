/*
 * Stateless helpers of the schedule dialog: the first due date, the count it accepts or proposes,
 * the confirm check and the texts for each wording.
 */
#include "core/ledger/scheduleparams.h"

#include "core/ledger/ratetype.h"

#include <cmath>

namespace lend {

Date ScheduleParams::firstDate() const
{
    return baseDate.addDays(periodDays(period));
}

int selectableCount(int count)
{
    return count >= 1 && count <= kMaxInstalments ? count : 0;
}

int defaultInstalmentCount(Date from, Date to, RateType period)
{
    const int days = periodDays(period);
    if (days == 0)
        return 0;
    // nearbyint rounds in the default mode, so halves go to the even neighbour: with a 30-day
    // period, 45 days gives 1.5 and so 2, while 75 days gives 2.5 and so 2.
    return static_cast<int>(std::nearbyint(static_cast<double>(to - from) / days));
}

std::optional<QString> confirmRefusal(const ScheduleParams &params, Date firstDate)
{
    if (firstDate < params.baseDate.addDays(-30))
        return QStringLiteral("首次归还日期不能小于放款日期，或最近的还款日期！");
    return std::nullopt;
}

ScheduleDialogTexts scheduleDialogTexts(Wording wording)
{
    if (wording == Wording::Financing)
        return {QStringLiteral("融资约定生成参数设置"), QStringLiteral("融资方式"),
                QStringLiteral("首次归息日期"), false};
    return {QStringLiteral("贷款约定生成参数设置"), QStringLiteral("还贷方式"),
            QStringLiteral("首次归还日期"), true};
}

QStringList planStyleCaptions()
{
    return {QStringLiteral("等额本金"), QStringLiteral("等额本息"), QStringLiteral("分期付息")};
}

} // namespace lend
