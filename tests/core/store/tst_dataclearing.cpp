/*
 * Tests that DataClearing::clearAll empties the business tables and, only when asked, the
 * customers, their contacts and the providers, while provider classes and the TPara settings stay;
 * that a delete failing partway leaves every table as it was; and that ClearingChoice keeps its
 * two boxes tied so basic information is never chosen without business data. fill puts one row in
 * each counted table, so after a clearing a count of 0 means cleared and 1 means kept.
 */
#include "core/store/dataclearing.h"
#include "tests/support/collectfixture.h"

#include <QTest>

using namespace lend;
using lend::test::CollectFixture;

namespace {

// Exactly one row goes into each table the tests count, including a loan with one line and a
// financing record with one line, so every expected count is either 0 or 1.
void fill(CollectFixture &f)
{
    const qint64 client = f.addCustomer(QStringLiteral("张三"), QStringLiteral("13800000001"));
    f.db().execScript(
        QStringLiteral("INSERT INTO TBuyLinker (MainID, Name) VALUES (1, '联系人');"
                       "INSERT INTO TProvider (ClientName) VALUES ('投资人');"
                       "INSERT INTO TProviderClass (TypeCode, TypeName) VALUES ('01', '类别');"
                       "INSERT INTO TDKFJ (BillID, FJName) VALUES ('D1', 'a.jpg');"
                       "UPDATE TPara SET EntName = '公司';"));
    const qint64 loan = f.addLoan(QStringLiteral("D1"), client, 1, 2.0, 1000.0);
    f.addLine(loan, QStringLiteral("D1"), QStringLiteral("2024-05-01"), 100.0);
    const qint64 record = f.addFinancing(QStringLiteral("R1"));
    f.addFinancingLine(record, QStringLiteral("R1"), 0);
}

} // namespace

class TestDataClearing : public QObject
{
    Q_OBJECT

private slots:
    void clears_data();
    void clears();
    void failureChangesNothing();
    void choiceNeverClearsBasicAlone_data();
    void choiceNeverClearsBasicAlone();
};

// Each step ticks ('B' business, 'I' basic information) or clears ('b', 'i') one box; the
// result is both boxes after the steps.
void TestDataClearing::choiceNeverClearsBasicAlone_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("business");
    QTest::addColumn<bool>("basic");
    QTest::newRow("nothing") << "" << false << false;
    QTest::newRow("business only") << "B" << true << false;
    // Ticking basic information ticks business as well; the later rows show the tie also works the
    // other way.
    QTest::newRow("basic ticks business") << "I" << true << true;
    QTest::newRow("clearing business clears basic") << "Ib" << false << false;
    QTest::newRow("clearing basic keeps business") << "Ii" << true << false;
    QTest::newRow("business again after basic cleared") << "IbB" << true << false;
}

void TestDataClearing::choiceNeverClearsBasicAlone()
{
    QFETCH(QString, steps);
    QFETCH(bool, business);
    QFETCH(bool, basic);
    ClearingChoice choice;
    // Lower case 'b' picks the business box and anything else the basic box; an upper-case letter
    // ticks it and a lower-case one clears it, so "Ib" ticks basic, then clears business.
    for (const QChar step : steps) {
        if (step.toLower() == u'b')
            choice.setBusiness(step.isUpper());
        else
            choice.setBasic(step.isUpper());
    }
    QCOMPARE(choice.business, business);
    QCOMPARE(choice.basic, basic);
    // In every row any() equals the business box, which only holds because basic is never left on
    // by itself.
    QCOMPARE(choice.any(), business);
}

void TestDataClearing::clears_data()
{
    QTest::addColumn<bool>("withBasic");
    QTest::newRow("business data only") << false;
    QTest::newRow("with basic information") << true;
}

void TestDataClearing::clears()
{
    QFETCH(bool, withBasic);
    CollectFixture f;
    fill(f);

    DataClearing::clearAll(f.db(), withBasic);

    for (const char *table : {"TDKFJ", "TDKYDDetail", "TDKMain", "TRZDetail", "TRZMain"})
        QCOMPARE(f.count(QString::fromLatin1(table)), 0);
    for (const char *table : {"TBuyLinker", "TBuy", "TProvider"})
        QCOMPARE(f.count(QString::fromLatin1(table)), withBasic ? 0 : 1);
    // Provider classes and the entity name in TPara survive both cases, even when basic
    // information is cleared.
    QCOMPARE(f.count(QStringLiteral("TProviderClass")), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT EntName FROM TPara")), QStringLiteral("公司"));
}

void TestDataClearing::failureChangesNothing()
{
    CollectFixture f;
    fill(f);
    // The trigger aborts any delete on TRZMain, so the clearing fails; every table still holding
    // its one row shows no delete stayed, whichever order the tables are cleared in.
    f.db().execScript(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON TRZMain "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVERIFY_THROWS_EXCEPTION(StoreError, DataClearing::clearAll(f.db(), true));
    for (const char *table : {"TBuy", "TDKFJ", "TDKYDDetail", "TDKMain", "TRZDetail", "TRZMain"})
        QCOMPARE(f.count(QString::fromLatin1(table)), 1);
}

QTEST_GUILESS_MAIN(TestDataClearing)
#include "tst_dataclearing.moc"
