// Short date literals for tests: d("2011-01-15").
#pragma once

#include "core/common/date.h"

#include <QString>

#include <stdexcept>

namespace lend::test {

inline Date d(const char *iso)
{
    const auto date = Date::parseIso(QString::fromLatin1(iso));
    if (!date)
        throw std::invalid_argument(iso);
    return *date;
}

} // namespace lend::test
