// Calendar days and time stamps of the ledger.
// A Date is a whole day; a DateTime adds the seconds of that day. Both read and write ISO 8601
// text ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss"), the form the database stores, and convert to and
// from Qt's QDate and QDateTime for the windows and file names.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

namespace lend {

class Date
{
public:
    Date() = default; // 1899-12-30, day 0 of the serial count
    static Date fromSerial(int serial) { return Date(serial); }
    static std::optional<Date> fromYmd(int year, int month, int day);
    static std::optional<Date> parseIso(const QString &text); // "yyyy-MM-dd", nothing else
    // `date` must be valid (a date box and the system clock give valid dates).
    static Date fromQDate(const QDate &date);

    // Days since 1899-12-30; differences of serials are whole days.
    int serial() const { return m_serial; }
    int year() const;
    int month() const;
    int day() const;
    QString toIso() const;
    QString toString(const QString &qtFormat) const; // e.g. "yyyyMMdd"
    QDate toQDate() const;

    Date addDays(int days) const { return Date(m_serial + days); }
    friend int operator-(Date a, Date b) { return a.m_serial - b.m_serial; }
    friend auto operator<=>(Date, Date) = default;

private:
    explicit Date(int serial) : m_serial(serial) {}
    int m_serial = 0;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

class DateTime
{
public:
    DateTime() = default;
    DateTime(Date date, int secondsOfDay = 0);
    static std::optional<DateTime> parseIso(const QString &text); // date, or date and time
    // The stamp's own date and time of day, to the second; `at` must be valid.
    static DateTime fromQDateTime(const QDateTime &at);

    Date date() const { return m_date; }
    int secondsOfDay() const { return m_seconds; }
    bool hasTime() const { return m_seconds != 0; }
    // Days as a fraction, counted like the date serial (whole part = the day).
    double serialDays() const { return m_date.serial() + m_seconds / 86400.0; }
    QString toIso() const;         // "yyyy-MM-dd HH:mm:ss"; the date alone at midnight
    QString toIsoDateTime() const; // always with the time
    QDateTime toQDateTime() const; // local time

    friend auto operator<=>(const DateTime &, const DateTime &) = default;

private:
    Date m_date;
    int m_seconds = 0;
};

} // namespace lend
