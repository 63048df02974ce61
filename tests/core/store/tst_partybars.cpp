#include "core/store/partybars.h"

#include <QTest>

using namespace lend;

namespace {

// A party with `uncollected` principal fallen due, `balance` not yet due and `lateInterest`
// interest fallen due and not collected.
ReportRow party(const QString &name, std::optional<double> uncollected,
                std::optional<double> balance, std::optional<double> lateInterest = {})
{
    ReportRow row;
    row.name = name;
    row.principalUncollected = uncollected;
    row.principalBalance = balance;
    row.interestUncollected = lateInterest;
    return row;
}

QStringList barsText(const std::vector<PartyBar> &bars)
{
    QStringList texts;
    for (const PartyBar &bar : bars)
        texts << QStringLiteral("%1|%2|%3").arg(bar.name).arg(bar.outstanding).arg(bar.overdue);
    return texts;
}

} // namespace

class TestPartyBars : public QObject
{
    Q_OBJECT
private slots:
    void largestFirstAndTheRestAsOthers_data()
    {
        QTest::addColumn<int>("largest");
        QTest::addColumn<QStringList>("bars");

        // 乙 and 甲 tie on 500: name order (by code, 乙 U+4E59 before 甲 U+7532) decides.
        QTest::newRow("all fit") << 5
                                 << QStringList{"丙|700|200", "乙|500|0", "甲|500|150", "丁|0|30"};
        // The rest, 甲 and 丁, summed.
        QTest::newRow("two and others")
            << 2 << QStringList{"丙|700|200", "乙|500|0", "其他|500|180"};
        QTest::newRow("one and others") << 1 << QStringList{"丙|700|200", "其他|1000|180"};
    }
    void largestFirstAndTheRestAsOthers()
    {
        QFETCH(int, largest);
        QFETCH(QStringList, bars);
        const std::vector<ReportRow> rows{
            party("甲", 100, 400, 50), // outstanding 500, overdue 100 + 50
            party("乙", {}, 500),      // nothing overdue
            party("丙", 200, 500),     // outstanding 700, overdue 200
            party("丁", {}, {}, 30),   // only interest overdue
            party("戊", {}, {}),       // no money out: no bar
            party("己", 0, 0, 0),      // everything collected: no bar
        };
        QCOMPARE(barsText(largestParties(rows, largest)), bars);
    }

    void fifteenByDefault()
    {
        std::vector<ReportRow> rows;
        for (int i = 1; i <= 20; ++i)
            rows.push_back(party(QStringLiteral("户%1").arg(i, 2, 10, QChar(u'0')), {}, i * 10.0));
        const std::vector<PartyBar> bars = largestParties(rows);
        QCOMPARE(bars.size(), size_t(16));
        QCOMPARE(bars.front().name, QStringLiteral("户20"));
        QCOMPARE(bars.at(14).name, QStringLiteral("户06"));
        // 户01 to 户05: 10 + 20 + 30 + 40 + 50.
        QCOMPARE(barsText({bars.back()}), QStringList{"其他|150|0"});
    }
};

QTEST_GUILESS_MAIN(TestPartyBars)
#include "tst_partybars.moc"
