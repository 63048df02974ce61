/*
 * Lists TLPR oldest first and adds new publications to it. add runs addRefusal inside the same
 * transaction as its insert, so the duplicate check and the write see the same table. A refusal
 * returns before the insert and the commit.
 */
#include "core/store/lprstore.h"

#include "core/common/money.h"

#include <cmath>

namespace lend {

namespace {

// The rates a one-year LPR can sensibly take, in percent.
constexpr double kHighestRate = 20;

} // namespace

std::vector<LprEntry> LprStore::list()
{
    Statement st =
        m_db.prepare(QStringLiteral("SELECT LPRDate, LPRRate FROM TLPR ORDER BY LPRDate"));
    std::vector<LprEntry> entries;
    while (st.step()) {
        const std::optional<DateTime> at = st.dateTime(0);
        // A date that cannot be read stops the whole list with StoreError instead of dropping the
        // row.
        if (!at)
            throw StoreError(QStringLiteral("TLPR 中的日期无法识别：%1").arg(st.text(0)));
        // Only the day is kept from the stored date-time.
        entries.push_back({at->date(), st.real(1)});
    }
    return entries;
}

const ListColumns<LprEntry> &LprStore::columns()
{
    static const ListColumns<LprEntry> columns{
        {.field = "LPRDate",
         .title = "公布日期",
         .kind = ColumnKind::Date,
         .footer = ColumnFooter::count("0条"),
         .width = 90,
         .value = &LprEntry::date},
        {.field = "LPRRate",
         .title = "一年期LPR(%)",
         .kind = ColumnKind::Decimal,
         .decimals = 2,
         .width = 90,
         .value = &LprEntry::rate},
    };
    return columns;
}

std::optional<QString> LprStore::addRefusal(Date date, double rate)
{
    // isfinite is needed because NaN fails both rate <= 0 and rate > 20 and would otherwise pass.
    // A rate of exactly 20 is still accepted.
    if (!std::isfinite(rate) || rate <= 0 || rate > kHighestRate)
        return QStringLiteral("一年期LPR须大于 0 且不超过 20（%）！");
    // The limit is today plus one calendar year: that day itself is accepted and the next day
    // refused.
    const Date latest = Date::fromQDate(m_clock.today().toQDate().addYears(1));
    if (date > latest)
        return QStringLiteral("日期不能晚于一年之后（%1）！").arg(latest.toIso());
    Statement st = m_db.prepare(QStringLiteral("SELECT LPRRate FROM TLPR WHERE LPRDate = ?"));
    st.bind(1, date);
    // Any row for the day refuses the add, and the message shows the stored rate to two decimals.
    if (st.step())
        return QStringLiteral("%1 已有一年期LPR：%2%！")
            .arg(date.toIso(), formatFixed(st.real(0), 2));
    return std::nullopt;
}

std::optional<QString> LprStore::add(Date date, double rate)
{
    Transaction tx(m_db);
    if (auto refusal = addRefusal(date, rate))
        return refusal;
    m_db.prepare(QStringLiteral("INSERT INTO TLPR (LPRDate, LPRRate) VALUES (?, ?)"))
        .bind(1, date)
        .bind(2, rate)
        .exec();
    tx.commit();
    return std::nullopt;
}

} // namespace lend
