// The one-year LPR history of the data folder (TLPR, from structure version 2): listed for the
// settings and lendctl, extended by the user when a new rate is published. The rate check of
// every loan reads its cap from here.
#pragma once

#include "core/common/clock.h"
#include "core/ledger/lprhistory.h"
#include "core/store/database.h"
#include "core/store/listcolumn.h"

#include <QString>

#include <optional>
#include <vector>

namespace lend {

class LprStore
{
public:
    // `clock` gives "today", from which a date more than a year ahead is refused.
    LprStore(Database &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // Every publication, oldest first. Throws StoreError.
    std::vector<LprEntry> list();
    LprHistory history() { return LprHistory(list()); }

    // Why `rate` (percent) cannot be recorded from `date`: the date already has a rate, the
    // rate is not above 0 or above 20, or the date lies more than a year after today.
    std::optional<QString> addRefusal(Date date, double rate);
    // Records the publication, or returns the refusal and writes nothing. Throws StoreError.
    std::optional<QString> add(Date date, double rate);

    // The list's columns: the day a rate was published and the rate in percent.
    static const ListColumns<LprEntry> &columns();

private:
    Database &m_db;
    const Clock &m_clock;
};

} // namespace lend
