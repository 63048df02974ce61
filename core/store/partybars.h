// The bars of the per-party reports' charts: for the parties with the most principal still
// out, that principal and what is overdue (principal and interest fallen due and not
// collected), the rest of the parties summed as one bar "其他".
#pragma once

#include "core/store/reportrow.h"

#include <QString>
#include <vector>

namespace lend {

struct PartyBar
{
    QString name;
    double outstanding = 0; // 已到期未收回本金 + 本金余额
    double overdue = 0;     // 已到期未收回本金 + 已到期未收回利息
};

// The `largest` parties by outstanding principal, largest first (name order among equals),
// then "其他" when more parties have money out or overdue. Parties with neither are left out.
std::vector<PartyBar> largestParties(const std::vector<ReportRow> &rows, int largest = 15);

} // namespace lend
