// The controls of a due-list page: the range after "催款时间在", the box that adds the older
// lines still open, and the name box.
#pragma once

#include "core/store/daterange.h"

#include <QString>
#include <algorithm>

namespace lend {

struct DueListFilter
{
    DateRange range;
    // "包含起始日期之前未归还记录" / "包含起始日期之前未支付记录": open lines due before the
    // start are listed too, whatever the end date.
    bool includeOlder = true;
    QString name; // part of the customer's (provider's) name or pinyin code

    // The agreed dates listed are those before this day; a line due within the range or, with
    // includeOlder, before its start. Together these are the lines due before the later of the
    // day after the end and the start.
    Date endExclusive() const
    {
        return includeOlder ? std::max(range.endExclusive(), range.from) : range.endExclusive();
    }
};

} // namespace lend
