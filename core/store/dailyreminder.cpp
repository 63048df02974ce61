/*
 * Counts the start-up reminder's agreement lines with two count queries, then turns the counts
 * into the window's text and its number of beeps. count() runs the attention query first and skips
 * the due-today query when that finds nothing; message() and beeps() give empty text and zero
 * beeps whenever shouldShow() is false.
 */
#include "core/store/dailyreminder.h"

namespace lend {

namespace {

// A given-up loan is out of collection: the calendar and the due list leave its lines out, and
// so does the reminder.
const QString kNotGivenUp = QStringLiteral(
    " AND NOT EXISTS (SELECT 1 FROM TDKMain m WHERE m.BillID = d.BillID AND m.SZStu = 1)");

} // namespace

DailyReminder::Counts DailyReminder::count(Database &db, const Clock &clock, int hintDays)
{
    const Date today = clock.today();
    Counts counts;
    Statement attention = db.prepare(
        QStringLiteral("SELECT count(*) FROM TDKYDDetail d WHERE d.YDDate < ? AND d.GHStu <> 1") +
        kNotGivenUp);
    // The lead time widens the cut-off: with today the 10th and hintDays 3, lines dated before the
    // 13th count, overdue ones included.
    attention.bind(1, today.addDays(hintDays));
    counts.needAttention = attention.step() ? static_cast<int>(attention.integer(0)) : 0;
    if (counts.needAttention == 0)
        return counts;

    Statement dueToday = db.prepare(
        QStringLiteral(
            "SELECT count(*) FROM TDKYDDetail d WHERE d.YDDate < ? AND d.YDDate >= ? AND d.GHStu = 0") +
        kNotGivenUp);
    // The half-open range from today up to tomorrow selects only lines dated today.
    dueToday.bind(1, today.addDays(1)).bind(2, today);
    counts.dueToday = dueToday.step() ? static_cast<int>(dueToday.integer(0)) : 0;
    return counts;
}

QString DailyReminder::message(const Counts &counts)
{
    if (!shouldShow(counts))
        return {};
    QString text =
        QStringLiteral("您有 %1 条贷款记录需立即处理，请在主界面勾选[需立即处理]进行查看!")
            .arg(counts.needAttention);
    if (counts.dueToday > 0)
        text +=
            u'\r' +
            QStringLiteral("  其中 %1 条顾客需今日跟踪，可进入日程表跟踪!").arg(counts.dueToday);
    return text;
}

int DailyReminder::beeps(const Counts &counts)
{
    if (!shouldShow(counts))
        return 0;
    // For example, needAttention 4 with dueToday 0 gives one beep; with dueToday 2 it gives two.
    return counts.dueToday > 0 ? 2 : 1;
}

} // namespace lend
