/*
 * Checks how DailyReminder counts the loan lines that need attention and those due today, and
 * turns the counts into a message, a show flag and a beep count. Each data row lists lines that go
 * into one of two loans in a CollectFixture: D1, which is open, and D2, which is marked given up.
 * The clock is fixed so that "today" is the same on every run.
 */
#include "core/store/dailyreminder.h"
#include "tests/support/collectfixture.h"

#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

namespace {
// One repayment line of a data row: its due date text, its state value and which of the two loans
// it belongs to.
struct DueLineCase
{
    // Either a date or a date with a time; a time of day on today's date still counts as due
    // today.
    QString date;
    // Written to the line as given: in the rows, lines in state 1 are never counted and lines in
    // state 2 count towards attention but not towards today.
    int state;
    bool givenUpLoan = false; // a line of D2, a loan marked given up
};
} // namespace
// Needed so QTest can use a list of these structs as a data column.
Q_DECLARE_METATYPE(QList<DueLineCase>)

class TestDailyReminder : public QObject
{
    Q_OBJECT

private slots:
    void countsAndMessage_data();
    void countsAndMessage();
};

void TestDailyReminder::countsAndMessage_data()
{
    QTest::addColumn<QList<DueLineCase>>("lines");
    QTest::addColumn<int>("hintDays");
    QTest::addColumn<int>("attention");
    QTest::addColumn<int>("dueToday");
    QTest::addColumn<QString>("message");

    // Today is 2024-05-11.
    QTest::newRow("nothing open in the lead time")
        << QList<DueLineCase>{{"2024-05-01", 1}, {"2024-05-30", 0}} << 10 << 0 << 0 << QString();
    // A line counts when it falls before today plus hintDays days: with 10, a line nine days ahead
    // counts and one ten days ahead does not, while an overdue line in state 0 counts.
    QTest::newRow("overdue and within the lead time, none today")
        << QList<DueLineCase>{{"2024-05-01", 0}, {"2024-05-20", 2}, {"2024-05-21", 0}} << 10 << 2
        << 0 << QStringLiteral("您有 2 条贷款记录需立即处理，请在主界面勾选[需立即处理]进行查看!");
    QTest::newRow("due today, partly repaid counts only in the first")
        << QList<DueLineCase>{{"2024-05-11", 0}, {"2024-05-11 15:00:00", 0}, {"2024-05-11", 2}}
        << 10 << 3 << 2
        << QStringLiteral("您有 3 条贷款记录需立即处理，请在主界面勾选[需立即处理]进行查看!\r"
                          "  其中 2 条顾客需今日跟踪，可进入日程表跟踪!");
    QTest::newRow("lines of a given-up loan are out of collection")
        << QList<DueLineCase>{{"2024-05-01", 0, true},
                              {"2024-05-11", 0, true},
                              {"2024-05-11", 0},
                              {"2024-05-12", 2, true}}
        << 10 << 1 << 1
        << QStringLiteral("您有 1 条贷款记录需立即处理，请在主界面勾选[需立即处理]进行查看!\r"
                          "  其中 1 条顾客需今日跟踪，可进入日程表跟踪!");
    QTest::newRow("only given-up lines: no reminder")
        << QList<DueLineCase>{{"2024-05-01", 0, true}, {"2024-05-11", 0, true}} << 10 << 0 << 0
        << QString();
    QTest::newRow("lead time 0 leaves today's lines out entirely")
        << QList<DueLineCase>{{"2024-05-11", 0}} << 0 << 0 << 0 << QString();
}

void TestDailyReminder::countsAndMessage()
{
    QFETCH(QList<DueLineCase>, lines);
    QFETCH(int, hintDays);
    QFETCH(int, attention);
    QFETCH(int, dueToday);
    QFETCH(QString, message);

    CollectFixture f;
    // Both loans use the same arguments, except that D2 gets an extra trailing 1; that 1 is what
    // marks it as given up.
    const qint64 open = f.addLoan(QStringLiteral("D1"), 0, 1, 1.0, 100.0);
    const qint64 givenUp = f.addLoan(QStringLiteral("D2"), 0, 1, 1.0, 100.0, 1);
    for (const DueLineCase &line : lines)
        f.addLine(line.givenUpLoan ? givenUp : open,
                  line.givenUpLoan ? QStringLiteral("D2") : QStringLiteral("D1"), line.date, 100.0,
                  line.state);

    // Fixed at 08:00 (8 * 3600 seconds) of the test day, so the results never depend on the real
    // date.
    FixedClock clock(DateTime(*Date::fromYmd(2024, 5, 11), 8 * 3600));
    const DailyReminder::Counts counts = DailyReminder::count(f.db(), clock, hintDays);
    QCOMPARE(counts.needAttention, attention);
    QCOMPARE(counts.dueToday, dueToday);
    QCOMPARE(DailyReminder::shouldShow(counts), attention > 0);
    QCOMPARE(DailyReminder::message(counts), message);
    // No beep when nothing needs attention, one beep when something needs attention but nothing is
    // due today, and two beeps otherwise.
    QCOMPARE(DailyReminder::beeps(counts), attention == 0 ? 0 : dueToday == 0 ? 1 : 2);
}

QTEST_GUILESS_MAIN(TestDailyReminder)
#include "tst_dailyreminder.moc"
