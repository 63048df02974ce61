/*
 * Keeps the one-year LPR as a date-sorted list and derives the court-protected cap from it. The
 * constructor sorts the entries. rateOn finds the publication in force on a day by binary search.
 * legalCapOn uses 24 before lprCapStart and four times that rate from then on.
 */
#include "core/ledger/lprhistory.h"

#include <algorithm>

namespace lend {

namespace {

Date day(int year, int month, int dayOfMonth)
{
    return *Date::fromYmd(year, month, dayOfMonth);
}

} // namespace

const std::vector<LprEntry> &publishedLpr()
{
    // Built once, on the first call, and shared by every later call.
    static const std::vector<LprEntry> entries{
        {day(2019, 8, 20), 4.25}, {day(2019, 9, 20), 4.20}, {day(2019, 11, 20), 4.15},
        {day(2020, 2, 20), 4.05}, {day(2020, 4, 20), 3.85}, {day(2021, 12, 20), 3.80},
        {day(2022, 1, 20), 3.70}, {day(2022, 8, 22), 3.65}, {day(2023, 6, 20), 3.55},
        {day(2023, 8, 21), 3.45}, {day(2024, 7, 22), 3.35}, {day(2024, 10, 21), 3.10},
        {day(2025, 5, 20), 3.00},
    };
    return entries;
}

LprHistory::LprHistory(std::vector<LprEntry> entries) : m_entries(std::move(entries))
{
    // stable_sort keeps entries with equal dates in their given order, so rateOn returns the last
    // of them.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const LprEntry &a, const LprEntry &b) { return a.date < b.date; });
}

std::optional<double> LprHistory::rateOn(Date dayOfContract) const
{
    const auto after =
        std::upper_bound(m_entries.begin(), m_entries.end(), dayOfContract,
                         [](Date d, const LprEntry &entry) { return d < entry.date; });
    // upper_bound stops at the first entry dated after the day, so an entry dated exactly on the
    // day is in force; a day before every entry finds the first one and gets nothing.
    if (after == m_entries.begin())
        return std::nullopt;
    return std::prev(after)->rate;
}

Date lprCapStart()
{
    return day(2020, 8, 20);
}

std::optional<double> legalCapOn(Date contractDay, const LprHistory &history)
{
    // Before the rule of 2020-08-20 the courts protected up to 24 % a year.
    if (contractDay < lprCapStart())
        return 24.0;
    const std::optional<double> lpr = history.rateOn(contractDay);
    if (!lpr)
        return std::nullopt;
    // An LPR of 3.5 gives a cap of 14.
    return 4 * *lpr;
}

} // namespace lend
