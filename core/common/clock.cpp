/*
 * SystemClock reads the local wall clock, keeping the date and the whole seconds of the day.
 */
#include "core/common/clock.h"

#include <QDateTime>

namespace lend {

DateTime SystemClock::now() const
{
    return DateTime::fromQDateTime(QDateTime::currentDateTime());
}

} // namespace lend
