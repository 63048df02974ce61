/*
 * A Date is kept as a day count from 1899-12-30 and converted to Qt's Julian day numbers by a
 * fixed offset. The ISO parsers check the fixed shape by position before converting the digit
 * groups, and QDate decides whether the calendar date is valid. A DateTime keeps its date plus a
 * seconds count, and shows a time only when that count is nonzero.
 */
#include "core/common/date.h"

namespace lend {

namespace {
// Adding this offset to a serial gives the Julian day QDate uses, so serial 0 maps to 1899-12-30
// and serial 1 to 1899-12-31.
constexpr qint64 kJulianDayOfSerialZero = 2415019; // 1899-12-30
} // namespace

std::optional<Date> Date::fromYmd(int year, int month, int day)
{
    const QDate d(year, month, day);
    // Impossible combinations such as 2023-02-29 or month 13 are rejected here, so fromQDate is
    // only reached with valid dates.
    if (!d.isValid())
        return std::nullopt;
    return fromQDate(d);
}

Date Date::fromQDate(const QDate &date)
{
    return Date(static_cast<int>(date.toJulianDay() - kJulianDayOfSerialZero));
}

QDate Date::toQDate() const
{
    return QDate::fromJulianDay(kJulianDayOfSerialZero + m_serial);
}

std::optional<Date> Date::parseIso(const QString &text)
{
    // Example: "2024-3-05" has nine characters and fails here, while "2024-03-05" goes on to the
    // number checks.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    bool okY = false, okM = false, okD = false;
    const int y = text.left(4).toInt(&okY);
    const int m = text.mid(5, 2).toInt(&okM);
    const int d = text.mid(8, 2).toInt(&okD);
    if (!okY || !okM || !okD)
        return std::nullopt;
    // fromYmd still rejects a well-shaped but impossible date such as "2024-02-30".
    return fromYmd(y, m, d);
}

int Date::year() const
{
    return toQDate().year();
}
int Date::month() const
{
    return toQDate().month();
}
int Date::day() const
{
    return toQDate().day();
}
QString Date::toIso() const
{
    return toQDate().toString(QStringLiteral("yyyy-MM-dd"));
}
QString Date::toString(const QString &qtFormat) const
{
    return toQDate().toString(qtFormat);
}

bool isLeapYear(int year)
{
    return QDate::isLeapYear(year);
}
int daysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

DateTime::DateTime(Date date, int secondsOfDay) : m_date(date), m_seconds(secondsOfDay) {}

DateTime DateTime::fromQDateTime(const QDateTime &at)
{
    const QTime t = at.time();
    return DateTime(Date::fromQDate(at.date()), t.hour() * 3600 + t.minute() * 60 + t.second());
}

QDateTime DateTime::toQDateTime() const
{
    // The time is midnight plus the stored seconds.
    return QDateTime(m_date.toQDate(), QTime(0, 0).addSecs(m_seconds));
}

std::optional<DateTime> DateTime::parseIso(const QString &text)
{
    const auto date = Date::parseIso(text.left(10));
    if (!date)
        return std::nullopt;
    if (text.size() == 10)
        return DateTime(*date);
    // Example: "2024-03-05T14:07:09" and "2024-03-05 14:07:09" both pass the shape check, but
    // "2024-03-05 14:07" has 16 characters and fails.
    if (text.size() != 19 || (text[10] != u' ' && text[10] != u'T') || text[13] != u':' ||
        text[16] != u':')
        return std::nullopt;
    bool okH = false, okM = false, okS = false;
    const int h = text.mid(11, 2).toInt(&okH);
    const int m = text.mid(14, 2).toInt(&okM);
    const int s = text.mid(17, 2).toInt(&okS);
    // These range checks keep the result within one day; 23:59:59 gives 86399 seconds.
    if (!okH || !okM || !okS || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return DateTime(*date, h * 3600 + m * 60 + s);
}

QString DateTime::toIso() const
{
    // Zero seconds means midnight, which prints as the bare date, and parseIso reads that text
    // back to the same stamp.
    return hasTime() ? toIsoDateTime() : m_date.toIso();
}

QString DateTime::toIsoDateTime() const
{
    // Example: 50829 seconds gives hour 14, minute 847 % 60 = 7 and second 9, so it prints as
    // "14:07:09".
    return m_date.toIso() + QStringLiteral(" %1:%2:%3")
                                .arg(m_seconds / 3600, 2, 10, QLatin1Char('0'))
                                .arg(m_seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                .arg(m_seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace lend
