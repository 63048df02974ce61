#include "core/store/ledgerstore.h"
#include "support/dates.h"
#include "support/schedulestext.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

LoanRecord sampleLoan(qint64 customer, const QString &bill)
{
    LoanRecord record;
    LoanHeader &h = record.header;
    h.billId = bill;
    h.clientId = customer;
    h.enteredAt = DateTime(d("2011-01-15"), 9 * 3600);
    h.startDate = DateTime(d("2011-01-15"));
    h.endDate = DateTime(d("2011-04-15"));
    h.amount = 12000;
    h.rateType = RateType::Month;
    h.rate = 1;
    h.purpose = QStringLiteral("周转");
    h.remark = QStringLiteral("O'Brien 的 \"备注\"");
    applyLoanPlan(LoanPlan::EqualPrincipal, h.terms(), record.schedule);
    record.attachments.add({std::nullopt, QStringLiteral("合同.pdf"), QStringLiteral("pdf"), QStringLiteral("20110115090000.pdf")});
    return record;
}

} // namespace

class TestLedgerStore : public QObject
{
    Q_OBJECT
private slots:
    void billNumbersFollowTheDay()
    {
        TestDatabase t;
        FixedClock clock(DateTime(d("2011-01-15")));
        LoanStore loans(t.db(), clock);
        QCOMPARE(loans.nextBillId(), QStringLiteral("D201101150001"));
        const qint64 customer = t.addCustomer(QStringLiteral("张三"));
        LoanRecord first = sampleLoan(customer, QStringLiteral("D201101150012"));
        loans.save(first);
        QCOMPARE(loans.nextBillId(), QStringLiteral("D201101150013"));
        LoanRecord big = sampleLoan(customer, QStringLiteral("D2011011510000"));
        loans.save(big);
        // by number, not text: D...10000 sorts below D...9999 as text
        QCOMPARE(loans.nextBillId(), QStringLiteral("D2011011510001"));
        clock.set(DateTime(d("2011-01-16")));
        QCOMPARE(loans.nextBillId(), QStringLiteral("D201101160001"));
        FinancingStore financing(t.db(), clock);
        QCOMPARE(financing.nextBillId(), QStringLiteral("R201101160001"));
    }

    void billNumberChecks()
    {
        TestDatabase t;
        FixedClock clock(DateTime(d("2011-01-15")));
        LoanStore loans(t.db(), clock);
        LoanRecord record = sampleLoan(t.addCustomer(QStringLiteral("李四")), QStringLiteral("D'201101150001"));
        loans.save(record);
        QCOMPARE(loans.billIdRefusal(QStringLiteral("  "), -1).value_or(QString()), QStringLiteral("请输入单号！"));
        // an apostrophe is a character like any other
        QCOMPARE(loans.billIdRefusal(QStringLiteral("D'201101150001"), -1).value_or(QString()),
                 QStringLiteral("您输入的单号已经被使用，请使用其他单号！"));
        QVERIFY(!loans.billIdRefusal(QStringLiteral("D'201101150001"), record.header.id)); // its own number
        QVERIFY(!loans.billIdRefusal(QStringLiteral("D201101150002"), -1));
        FinancingStore financing(t.db(), clock);
        QVERIFY(!financing.billIdRefusal(QStringLiteral("D'201101150001"), -1)); // another ledger
    }

    void saveAndLoadRoundTrip()
    {
        TestDatabase t;
        FixedClock clock(DateTime(d("2011-01-15")));
        LoanStore loans(t.db(), clock);
        const qint64 customer = t.addCustomer(QStringLiteral("王'五"), QStringLiteral("13800138000"));
        LoanRecord record = sampleLoan(customer, QStringLiteral("D201101150001"));
        loans.save(record);
        QVERIFY(record.header.id > 0);
        QVERIFY(record.schedule.at(0).id);
        QVERIFY(record.attachments.rows().at(0).id);

        const std::optional<LoanRecord> loaded = loans.load(record.header.id);
        QVERIFY(loaded);
        QCOMPARE(loaded->header.clientName, QStringLiteral("王'五"));
        QCOMPARE(loaded->header.mobile, QStringLiteral("13800138000"));
        QCOMPARE(loaded->header.remark, record.header.remark);
        QCOMPARE(loaded->header.enteredAt, record.header.enteredAt);
        QCOMPARE(scheduleText(loaded->schedule), scheduleText(record.schedule));
        QCOMPARE(loaded->attachments.rows().at(0).originalName, QStringLiteral("合同.pdf"));
        QVERIFY(!loaded->schedule.at(0).principalRepaid); // never repaid: empty, not 0
        QCOMPARE(loans.idOfBill(QStringLiteral("D201101150001")), std::optional<qint64>(record.header.id));
        QCOMPARE(loans.suggestions(QStringLiteral("UseFor")), QStringList{QStringLiteral("周转")});
        QVERIFY_THROWS_EXCEPTION(StoreError, loans.suggestions(QStringLiteral("desp; DROP TABLE TDKMain")));

        // lines removed and added, attachment removed: the save follows
        LoanRecord changed = *loaded;
        changed.schedule.removeLast();
        changed.attachments.remove(0);
        AgreementLine extra = changed.schedule.last();
        extra.id.reset();
        extra.instalment = 3;
        changed.schedule.append(extra);
        loans.save(changed);
        QCOMPARE(t.count(QStringLiteral("TDKYDDetail")), 3);
        QCOMPARE(t.count(QStringLiteral("TDKFJ")), 0);
        QVERIFY(!loans.load(9999));
    }

    // A failure anywhere in the save changes nothing, in the database or in memory.
    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("in the lines")
            << "CREATE TRIGGER boom BEFORE INSERT ON TDKYDDetail WHEN NEW.SortIdx = 3 BEGIN SELECT RAISE(ABORT, 'line refused'); END";
        QTest::newRow("in the attachments")
            << "CREATE TRIGGER boom BEFORE INSERT ON TDKFJ BEGIN SELECT RAISE(ABORT, 'attachment refused'); END";
    }
    void failedSaveChangesNothing()
    {
        QFETCH(QString, trigger);
        TestDatabase t;
        FixedClock clock(DateTime(d("2011-01-15")));
        LoanStore loans(t.db(), clock);
        t.db().execScript(trigger);
        LoanRecord record = sampleLoan(t.addCustomer(QStringLiteral("赵六")), QStringLiteral("D201101150001"));
        QVERIFY_THROWS_EXCEPTION(StoreError, loans.save(record));
        QCOMPARE(t.count(QStringLiteral("TDKMain")), 0);
        QCOMPARE(t.count(QStringLiteral("TDKYDDetail")), 0);
        QCOMPARE(t.count(QStringLiteral("TDKFJ")), 0);
        QCOMPARE(record.header.id, qint64(-1));
        QVERIFY(!record.schedule.at(0).id);
        // the same record saves once the obstacle is gone
        t.db().execScript(QStringLiteral("DROP TRIGGER boom"));
        loans.save(record);
        QCOMPARE(t.count(QStringLiteral("TDKYDDetail")), 3);
    }

    void financingRecordRoundTrip()
    {
        TestDatabase t;
        FixedClock clock(DateTime(d("2013-01-10")));
        FinancingStore store(t.db(), clock);
        FinancingRecord record = store.newRecord();
        QCOMPARE(record.header.endDate.date(), d("2014-01-10"));
        record.header.billId = store.nextBillId();
        record.header.clientId = t.addProvider(QStringLiteral("钱庄"));
        record.header.amount = 100000;
        record.header.rateType = RateType::Month;
        record.header.rate = 1;
        applyLoanPlan(LoanPlan::LumpSum, record.header.terms(), record.schedule);
        store.save(record);
        QCOMPARE(record.header.remark, QStringLiteral(" ")); // empty remarks are one blank
        const auto loaded = store.load(record.header.id);
        QCOMPARE(loaded->header.bankNo, QStringLiteral("6222"));
        QCOMPARE(loaded->header.remark, QStringLiteral(" "));
        QCOMPARE(scheduleText(loaded->schedule), scheduleText(record.schedule));
        QCOMPARE(store.provider(record.header.clientId).name, QStringLiteral("钱庄"));
    }
};

QTEST_GUILESS_MAIN(TestLedgerStore)
#include "tst_ledgerstore.moc"
