// The charts of the statistics page, each made from what its report computed: the largest
// parties' money out and overdue, where the business's money stands, the ageing buckets, and
// the liquidity view's days. Labels are Chinese, in the CJK font; no animation, so a chart
// saved or printed right after it is made shows its final state.
#pragma once

#include "core/store/ageingreportquery.h"
#include "core/store/fundpositionquery.h"
#include "core/store/liquidityquery.h"
#include "core/store/partybars.h"

#include <QString>

#include <vector>

class QChart;

namespace lend {

// Bars of "未收回本金" and `overdueName` per party, the largest first.
QChart *partyChart(const std::vector<PartyBar> &bars, const QString &title,
                   const QString &overdueName);
// One stacked bar of the four places the money stands; cash short of zero extends left.
QChart *fundPlacementChart(const FundPlacement &placement);
// Principal and interest per bucket.
QChart *ageingChart(const std::vector<AgeingRow> &rows);
// Due in, due out and the running total per day (or week); days short of money as red dots.
QChart *liquidityChart(const std::vector<LiquidityRow> &rows);

} // namespace lend
