/*
 * Tests DemoBook::generate, which fills an empty database with a demo book of customers, loans,
 * providers and financing records sized by a DemoSize and driven by a seed and a today date. The
 * slots check that one seed always gives the same book, that every repayment plan, rate type and
 * loan course shows up, that stored header totals agree with the schedule lines before and after
 * an overdue interest run, that parties are complete and referenced, and that non-empty databases
 * and bad sizes are refused untouched. checkLoans and checkFinancing load each record through the
 * stores with a clock fixed at kToday and recompute its header from its lines.
 */
#include "core/common/pinyin.h"
#include "core/ledger/financingplans.h"
#include "core/store/bookcensus.h"
#include "core/store/demobook.h"
#include "core/store/ledgerstore.h"
#include "core/store/overdueinterestrun.h"
#include "core/store/parameterstore.h"
#include "support/dates.h"
#include "support/testdatabase.h"

#include <QSet>
#include <QTest>

using namespace lend;
using namespace lend::test;

Q_DECLARE_METATYPE(lend::DemoSize)

namespace {

// The fields are customers, loans, providers and financing records, in that order: 50, 300, 10 and
// 20, as the census in sameSeedGivesTheSameBook confirms.
const DemoSize kSmallBook{50, 300, 10, 20};
// Several SQL checks below spell this date out as '2025-06-30', so they must change together with
// it.
const Date kToday = d("2025-06-30");

// The table name is pasted into the SQL text, so only fixed table names are passed in.
std::vector<qint64> ids(Database &db, const QString &table)
{
    Statement st =
        db.prepare(QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" ORDER BY ID"));
    std::vector<qint64> result;
    while (st.step())
        result.push_back(st.integer(0));
    return result;
}

QSet<QString> texts(Database &db, const QString &sql)
{
    Statement st = db.prepare(sql);
    QSet<QString> result;
    while (st.step())
        result.insert(st.text(0));
    return result;
}

// Gives -1 when the query yields no row; the count queries used here always yield one.
qint64 number(Database &db, const QString &sql)
{
    Statement st = db.prepare(sql);
    return st.step() ? st.integer(0) : -1;
}

// Stored amounts are exactly what the lines give; after the overdue run, which adds the change
// of each line's late interest to the total, up to rounding.
bool sameAmount(double stored, double computed)
{
    // qFuzzyCompare's tolerance is relative to the values, so the exact test comes first and the
    // fuzzy one only absorbs rounding left by the overdue run.
    return stored == computed || qFuzzyCompare(stored, computed);
}

// Rebuilds the remark the generator stores in desp: the prefix 还款方式： followed by the caption with
// its carriage returns taken out; the caption is copied first because remove changes the string in
// place.
QString remark(const QString &caption)
{
    QString plain = caption;
    return QStringLiteral("还款方式：") + plain.remove(u'\r');
}

// Every loan's stored totals and state as its lines give them; the schedule leaves no
// principal unscheduled.
void checkLoans(Database &db)
{
    FixedClock clock{DateTime(kToday)};
    LoanStore store(db, clock);
    for (qint64 id : ids(db, QStringLiteral("TDKMain"))) {
        // Every ID comes from TDKMain itself, so each load is expected to find its record and is
        // dereferenced without a check.
        const LoanRecord loan = *store.load(id);
        // 应还总额: every line's amount with its late interest; 已还总额: the same over the repaid
        // lines, a part payment not yet counted
        double due = 0;
        double repaid = 0;
        int repaidLines = 0;
        for (const AgreementLine &line : loan.schedule.lines()) {
            due += line.amountDue + line.lateInterest;
            if (line.state == RepaymentState::Repaid) {
                repaid += line.amountDue + line.lateInterest;
                ++repaidLines;
            }
        }
        const QByteArray bill = loan.header.billId.toUtf8();
        QVERIFY2(sameAmount(loan.header.totalDue, due), bill);
        QVERIFY2(sameAmount(loan.header.totalRepaid, repaid), bill);
        // finished exactly when every line is repaid
        QVERIFY(loan.schedule.count() > 0);
        // The schedule was just checked to be non-empty, so a loan with no lines cannot pass as
        // finished with 0 of 0 lines repaid.
        QCOMPARE(loan.header.finishState == FinishState::Finished,
                 repaidLines == loan.schedule.count());
        QVERIFY2(!scheduleRefusal(LedgerKind::Loan, loan.schedule), bill);
        QVERIFY2(loan.header.startDate.date() < kToday, bill);
        // A loan starting 2024-05-01 must have a bill ID beginning "D20240501".
        QVERIFY2(
            bill.startsWith(
                "D" + loan.header.startDate.date().toString(QStringLiteral("yyyyMMdd")).toLatin1()),
            bill);
        // Only lines that fell due before today may be repaid.
        for (const AgreementLine &line : loan.schedule.lines())
            QVERIFY2(!line.isRepaid() || line.dueDate.date() < kToday, bill);
    }
}

void checkFinancing(Database &db)
{
    FixedClock clock{DateTime(kToday)};
    FinancingStore store(db, clock);
    for (qint64 id : ids(db, QStringLiteral("TRZMain"))) {
        const FinancingRecord record = *store.load(id);
        const QByteArray bill = record.header.billId.toUtf8();
        // 已还本金: the principal of the confirmed payments
        double repaidPrincipal = 0;
        int repaidLines = 0;
        for (const AgreementLine &line : record.schedule.lines()) {
            if (line.state == RepaymentState::Repaid) {
                repaidPrincipal += line.principalDue;
                ++repaidLines;
            }
        }
        // Unlike a loan's total, a financing record's repaid total counts principal alone, with no
        // interest or late interest.
        QVERIFY2(sameAmount(record.header.totalRepaid, repaidPrincipal), bill);
        QVERIFY(record.schedule.count() > 0);
        QCOMPARE(record.header.finishState == FinishState::Finished,
                 repaidLines == record.schedule.count());
        QVERIFY2(!scheduleRefusal(LedgerKind::Financing, record.schedule), bill);
        // the payments due so far are confirmed, the later ones not
        for (const AgreementLine &line : record.schedule.lines())
            QVERIFY2(line.isRepaid() == (line.dueDate.date() < kToday), bill);
    }
}

} // namespace

class TestDemoBook : public QObject
{
    Q_OBJECT

private slots:
    void sameSeedGivesTheSameBook()
    {
        TestDatabase first;
        TestDatabase second;
        TestDatabase other;
        DemoBook::generate(first.db(), kSmallBook, 7, kToday);
        DemoBook::generate(second.db(), kSmallBook, 7, kToday);
        // Seed 8 must give a different census from seed 7, so the seed really shapes the book.
        DemoBook::generate(other.db(), kSmallBook, 8, kToday);
        const BookCensus census = BookCensus::take(first.db(), kToday);
        QCOMPARE(census.customers, qint64(50));
        QCOMPARE(census.loans, qint64(300));
        QCOMPARE(census.providers, qint64(10));
        QCOMPARE(census.financing, qint64(20));
        QVERIFY(census == BookCensus::take(second.db(), kToday));
        const LineScan scan = LineScan::loanLines(first.db());
        const LineScan again = LineScan::loanLines(second.db());
        // LineScan and the census must count the same loan lines, and both copies must agree on
        // line count, principal and interest.
        QCOMPARE(scan.lines, census.loanLines);
        QCOMPARE(again.lines, scan.lines);
        QCOMPARE(again.principal, scan.principal);
        QCOMPARE(again.interest, scan.interest);
        QCOMPARE(texts(first.db(), QStringLiteral("SELECT Name FROM TBuy")),
                 texts(second.db(), QStringLiteral("SELECT Name FROM TBuy")));
        QVERIFY(!(census == BookCensus::take(other.db(), kToday)));
    }

    void everyPlanRateTypeAndCourseAppears()
    {
        TestDatabase t;
        DemoBook::generate(t.db(), kSmallBook, 1, kToday);
        QSet<QString> plans;
        for (LoanPlan plan : {LoanPlan::LumpSum, LoanPlan::InterestFirst, LoanPlan::EqualPrincipal,
                              LoanPlan::EqualPrincipalAdvance, LoanPlan::Annuity,
                              LoanPlan::PeriodicInterest, LoanPlan::PeriodicInterestAdvance})
            plans.insert(remark(loanPlanCaption(plan)));
        // The distinct remarks must equal the set of all seven plans: each plan appears and
        // nothing else does.
        QCOMPARE(texts(t.db(), QStringLiteral("SELECT DISTINCT desp FROM TDKMain")), plans);
        QSet<QString> financingPlans;
        for (FinancingPlan plan : {FinancingPlan::LumpSum, FinancingPlan::PeriodicInterest,
                                   FinancingPlan::PeriodicInterestAdvance})
            financingPlans.insert(remark(financingPlanCaption(plan)));
        QCOMPARE(texts(t.db(), QStringLiteral("SELECT DISTINCT Desp FROM TRZMain")),
                 financingPlans);
        // Exactly the six rate type codes "0" to "5" appear.
        QCOMPARE(texts(t.db(), QStringLiteral("SELECT DISTINCT LLType FROM TDKMain")),
                 (QSet<QString>{"0", "1", "2", "3", "4", "5"}));
        QVERIFY(number(t.db(), QStringLiteral("SELECT count(*) FROM TDKMain WHERE FDJX = 1")) > 0);

        const BookCensus census = BookCensus::take(t.db(), kToday);
        // Finished loans must exist without being all of them; the same holds for settled
        // financing below.
        QVERIFY(census.finishedLoans > 0);
        QVERIFY(census.finishedLoans < census.loans);
        QVERIFY(census.givenUpLoans > 0);
        QVERIFY(census.overdueLines > 0);
        QVERIFY(census.partlyRepaidLines > 0);
        QVERIFY(census.lateInterestLines > 0);
        QVERIFY(census.earlyRepaidLines > 0);
        QVERIFY(census.settledFinancing > 0);
        QVERIFY(census.settledFinancing < census.financing);
        // overdue lines without late interest yet: they fell due after the last daily run
        QVERIFY(
            number(t.db(),
                   QStringLiteral(
                       "SELECT count(*) FROM TDKYDDetail WHERE GHStu = 0 AND YDDate < '2025-06-30' "
                       "AND YCGHLX = 0")) > 0);
        // a written-off loan is one that stopped paying
        QCOMPARE(
            number(t.db(), QStringLiteral(
                               "SELECT count(*) FROM TDKMain m WHERE SZStu = 1 AND NOT EXISTS "
                               "(SELECT 1 FROM TDKYDDetail d WHERE d.MainID = m.ID AND d.GHStu = 0 "
                               "AND d.YDDate < '2025-06-30')")),
            qint64(0));
        // clerks come from a short list
        const qint64 clerks =
            number(t.db(), QStringLiteral("SELECT count(DISTINCT YWJB) FROM TDKMain"));
        // Between two and six distinct clerks appear.
        QVERIFY(clerks > 1 && clerks <= 6);
    }

    void storedTotalsFollowTheLines()
    {
        TestDatabase t;
        DemoBook::generate(t.db(), kSmallBook, 3, kToday);
        checkLoans(t.db());
        checkFinancing(t.db());
    }

    void overdueRunKeepsTotalsWithTheLines()
    {
        TestDatabase t;
        DemoBook::generate(t.db(), kSmallBook, 4, kToday);
        const std::optional<Parameters> parameters = ParameterStore(t.db()).load();
        // The overdue calculation is on and its last run lies before today, which is why the run
        // below finds itself due.
        QCOMPARE(parameters->overdueCalcOn, 1);
        QVERIFY(parameters->lastOverdueRun->date() < kToday);
        // 9 * 3600 seconds puts the fixed clock at 09:00 on kToday.
        FixedClock clock(DateTime(kToday, 9 * 3600));
        const OverdueInterestRun::Outcome outcome = OverdueInterestRun(t.db(), clock).run();
        QCOMPARE(outcome.readiness, OverdueInterestRun::Readiness::Due);
        QVERIFY(outcome.lines > 0);
        // After late interest changes, the loan totals must still match their lines, up to the
        // rounding that sameAmount allows.
        checkLoans(t.db());
    }

    void partiesAreComplete()
    {
        TestDatabase t;
        DemoBook::generate(t.db(), kSmallBook, 5, kToday);
        Database &db = t.db();
        // Fifty distinct names for fifty customers means no name repeats; the same goes for the
        // ten providers.
        QCOMPARE(number(db, QStringLiteral("SELECT count(DISTINCT Name) FROM TBuy")), qint64(50));
        QCOMPARE(number(db, QStringLiteral("SELECT count(DISTINCT ClientName) FROM TProvider")),
                 qint64(10));
        Statement customers =
            db.prepare(QStringLiteral("SELECT Name, Code, Mobile, Address FROM TBuy"));
        while (customers.step()) {
            // Each customer's code must be the pinyin initials of its name and its mobile number
            // eleven characters long.
            QCOMPARE(customers.text(1), pinyinInitials(customers.text(0)));
            QCOMPARE(customers.text(2).size(), qsizetype(11));
            QVERIFY(!customers.text(3).isEmpty());
        }
        QCOMPARE(
            number(db,
                   QStringLiteral(
                       "SELECT count(*) FROM TDKMain WHERE ClientID NOT IN (SELECT ID FROM TBuy)")),
            qint64(0));
        QCOMPARE(
            number(
                db,
                QStringLiteral(
                    "SELECT count(*) FROM TRZMain WHERE ClientID NOT IN (SELECT ID FROM TProvider)")),
            qint64(0));
        QCOMPARE(number(db, QStringLiteral("SELECT count(*) FROM TProvider WHERE TypeCode NOT IN "
                                           "(SELECT TypeCode FROM TProviderClass)")),
                 qint64(0));
        QCOMPARE(texts(db, QStringLiteral("SELECT DISTINCT MainType FROM TProvider")),
                 (QSet<QString>{"0", "1"}));
        // own funds are exactly the providers filed under the own-funds class
        QCOMPARE(
            number(
                db,
                QStringLiteral(
                    "SELECT count(*) FROM TProvider WHERE (MainType = 1) <> (TypeCode LIKE '0005%')")),
            qint64(0));
        // Every level-1 class must point through ParTypeCode to a level-0 class.
        QCOMPARE(
            number(
                db,
                QStringLiteral(
                    "SELECT count(*) FROM TProviderClass c WHERE nLeveal = 1 AND NOT EXISTS "
                    "(SELECT 1 FROM TProviderClass p WHERE p.TypeCode = c.ParTypeCode AND p.nLeveal = 0)")),
            qint64(0));
    }

    void refusesWhatCannotTakeABook_data()
    {
        QTest::addColumn<QString>("existing");
        // Each row puts one row into just one of the five tables, which alone must make DemoBook
        // refuse.
        QTest::newRow("a customer") << "INSERT INTO TBuy (Name) VALUES ('张三')";
        QTest::newRow("a provider") << "INSERT INTO TProvider (ClientName) VALUES ('李四')";
        QTest::newRow("a provider class")
            << "INSERT INTO TProviderClass (TypeCode, TypeName) VALUES ('0001', '银行')";
        QTest::newRow("a loan") << "INSERT INTO TDKMain (BillID) VALUES ('D202501010001')";
        QTest::newRow("a financing record")
            << "INSERT INTO TRZMain (BillID) VALUES ('R202501010001')";
    }

    void refusesWhatCannotTakeABook()
    {
        QFETCH(QString, existing);
        TestDatabase t;
        t.db().prepare(existing).exec();
        QVERIFY(DemoBook::refusal(t.db()));
        QVERIFY_THROWS_EXCEPTION(StoreError, DemoBook::generate(t.db(), kSmallBook, 1, kToday));
        // The five tables still hold only the one seeded row between them, so the refused
        // generation added nothing.
        QCOMPARE(t.count(QStringLiteral("TBuy")) + t.count(QStringLiteral("TDKMain")) +
                     t.count(QStringLiteral("TRZMain")) + t.count(QStringLiteral("TProvider")) +
                     t.count(QStringLiteral("TProviderClass")),
                 qint64(1));
    }

    void sizesThatMakeNoBook_data()
    {
        QTest::addColumn<DemoSize>("size");
        QTest::addColumn<bool>("refused");
        // The first three sizes are refused: loans with no customers, financing with no providers,
        // and a negative count.
        QTest::newRow("loans without customers") << DemoSize{0, 5, 1, 0} << true;
        QTest::newRow("financing without providers") << DemoSize{5, 5, 0, 3} << true;
        QTest::newRow("negative") << DemoSize{-1, 0, 0, 0} << true;
        QTest::newRow("customers only") << DemoSize{5, 0, 0, 0} << false;
        QTest::newRow("nothing") << DemoSize{0, 0, 0, 0} << false;
    }

    void sizesThatMakeNoBook()
    {
        QFETCH(DemoSize, size);
        QFETCH(bool, refused);
        QCOMPARE(bool(DemoBook::sizeRefusal(size)), refused);
        TestDatabase t;
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(StoreError, DemoBook::generate(t.db(), size, 1, kToday));
            QCOMPARE(t.count(QStringLiteral("TBuy")), qint64(0));
        } else {
            DemoBook::generate(t.db(), size, 1, kToday);
            QCOMPARE(t.count(QStringLiteral("TBuy")), qint64(size.customers));
            // With no providers asked for, no provider classes are written either.
            QCOMPARE(t.count(QStringLiteral("TProviderClass")), qint64(0));
        }
    }
};

QTEST_GUILESS_MAIN(TestDemoBook)
#include "tst_demobook.moc"
