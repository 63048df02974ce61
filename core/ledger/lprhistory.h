// The one-year Loan Prime Rate (LPR) as published, and the interest cap the courts protect:
// four times the one-year LPR in force on the day a contract is made (contracts from
// 2020-08-20 on), 24 % a year for contracts made before that day.
#pragma once

#include "core/common/date.h"

#include <optional>
#include <vector>

namespace lend {

// One publication: the rate in percent a year, in force from `date` until the next one.
struct LprEntry
{
    Date date;
    double rate = 0;

    bool operator==(const LprEntry &) const = default;
};

// The values published from 2019-08-20 (4.25 %) to 2025-05-20 (3.00 %), oldest first; a new
// data folder starts with them.
const std::vector<LprEntry> &publishedLpr();

// Publications in date order.
class LprHistory
{
public:
    LprHistory() = default;
    explicit LprHistory(std::vector<LprEntry> entries); // any order; sorted by date here

    const std::vector<LprEntry> &entries() const { return m_entries; }
    // The rate of the latest publication on or before `day`; nothing before the first one.
    std::optional<double> rateOn(Date day) const;

private:
    std::vector<LprEntry> m_entries;
};

// 2020-08-20: contracts from this day on are capped at four times the LPR.
Date lprCapStart();
// The cap in percent a year for a contract made on `contractDay`: 4 x the LPR in force, or 24
// before 2020-08-20; nothing when no LPR is known for the day.
std::optional<double> legalCapOn(Date contractDay, const LprHistory &history);

} // namespace lend
