// Where "today" and "now" come from. The engine never reads the system clock directly, so
// bill numbers, the overdue run and early repayment can be tested on fixed dates.
#pragma once

#include "core/common/date.h"

namespace lend {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    Date today() const { return now().date(); }
};

class SystemClock final : public Clock
{
public:
    DateTime now() const override;
};

class FixedClock final : public Clock
{
public:
    explicit FixedClock(DateTime now) : m_now(now) {}
    DateTime now() const override { return m_now; }
    void set(DateTime now) { m_now = now; }

private:
    DateTime m_now;
};

} // namespace lend
