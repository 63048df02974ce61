// The reminder shown once at start: how many loan instalments not fully repaid fall before
// the end of the reminder lead time (overdue ones included), and how many with nothing repaid
// are due today. The counts are of agreement lines, not of loans or customers; lines of
// given-up loans are not counted.
#pragma once

#include "core/common/clock.h"
#include "core/store/database.h"

#include <QString>

namespace lend {

class DailyReminder
{
public:
    struct Counts
    {
        int needAttention = 0; // GHStu other than 1, YDDate before today + lead days
        int dueToday = 0;      // GHStu 0, YDDate today; counted only when needAttention > 0
        // Both leave out the lines of loans marked given up (SZStu 1).
    };

    // `hintDays` is the reminder lead time TQHintDays. Throws StoreError.
    static Counts count(Database &db, const Clock &clock, int hintDays);
    // The window opens only when there is something needing attention.
    static bool shouldShow(const Counts &counts) { return counts.needAttention > 0; }
    // The window's text: the first sentence, and the second one when lines are due today.
    static QString message(const Counts &counts);
    // One beep for the first sentence and one more for the second.
    static int beeps(const Counts &counts);
};

} // namespace lend
