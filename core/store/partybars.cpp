/*
 * Builds the bar list for the per-party charts from report rows, keeping the largest parties and
 * folding the rest into one summed bar.
 */
#include "core/store/partybars.h"

#include <algorithm>

namespace lend {

std::vector<PartyBar> largestParties(const std::vector<ReportRow> &rows, int largest)
{
    std::vector<PartyBar> bars;
    for (const ReportRow &row : rows) {
        PartyBar bar{row.name,
                     row.principalUncollected.value_or(0) + row.principalBalance.value_or(0),
                     row.principalUncollected.value_or(0) + row.interestUncollected.value_or(0)};
        // A missing amount counts as 0, so a row whose amounts are all missing or zero gets no
        // bar.
        if (bar.outstanding != 0 || bar.overdue != 0)
            bars.push_back(std::move(bar));
    }
    std::stable_sort(bars.begin(), bars.end(), [](const PartyBar &a, const PartyBar &b) {
        if (a.outstanding != b.outstanding)
            return a.outstanding > b.outstanding;
        return a.name < b.name;
    });
    // With largest 15 and 12 bars, all 12 come back as they are, with no "其他" bar.
    if (bars.size() <= static_cast<size_t>(largest))
        return bars;
    PartyBar others{QStringLiteral("其他")};
    // With 20 bars and largest 15, bars 16 to 20 are summed into "其他", which follows the 15 kept
    // bars.
    for (auto bar = bars.begin() + largest; bar != bars.end(); ++bar) {
        others.outstanding += bar->outstanding;
        others.overdue += bar->overdue;
    }
    bars.resize(static_cast<size_t>(largest));
    bars.push_back(others);
    return bars;
}

} // namespace lend
