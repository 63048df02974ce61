#include "core/common/clock.h"

#include <QDateTime>

namespace lend {

DateTime SystemClock::now() const
{
    const QDateTime local = QDateTime::currentDateTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return DateTime(*Date::fromYmd(d.year(), d.month(), d.day()),
                    t.hour() * 3600 + t.minute() * 60 + t.second());
}

} // namespace lend
