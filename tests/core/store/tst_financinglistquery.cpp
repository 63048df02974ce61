/*
 * Tests how FinancingListQuery filters and orders financing records, and tests the clerk list that
 * ClerkListQuery builds. initTestCase builds one shared TestBook: three providers (an outside
 * bank, own funds, and an outside lender whose name has an apostrophe and a percent sign) and four
 * financings with different repayment lines. Every query runs against that book with a clock fixed
 * at 2024-06-15, so due-date windows are measured from that day. The table-driven filters test
 * compares bill numbers in the order they come back. The other slots check how needsAttention
 * rewrites a filter, which line supplies the due columns, and the distinct clerk names.
 */
#include "core/store/clerklistquery.h"
#include "core/store/financinglistquery.h"
#include "testbook.h"

#include <QTest>
#include <memory>

using namespace lend;
using namespace lend::test;

namespace {

// Dereferences the result of Date::fromYmd unchecked, so every call here must pass a real calendar
// date.
Date day(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

// Keeps the rows' order, so each expected list in filters_data also checks the sort order, not
// just which records match.
QStringList billsOf(const std::vector<FinancingListRow> &rows)
{
    QStringList bills;
    for (const FinancingListRow &row : rows)
        bills.append(row.billId);
    return bills;
}

// The default filter hides settled records (the "start" row expects no R202404010001), so tests
// that must see every record start from this one.
FinancingListFilter allRecords()
{
    FinancingListFilter filter;
    filter.status = FinancingStatusFilter::All;
    return filter;
}

} // namespace

// The book is built once in initTestCase and only read by the slots, so their order does not
// matter.
class TestFinancingListQuery : public QObject
{
    Q_OBJECT

    FixedClock m_clock{DateTime(day(2024, 6, 15))};
    // Created in initTestCase and owned here for the whole run.
    std::unique_ptr<TestBook> m_book;

private slots:
    void initTestCase()
    {
        m_book = std::make_unique<TestBook>();
        QVERIFY(m_book->isValid());
        TestBook &book = *m_book;
        // mainType 0 marks an outside lender and 1 marks own funds, as the "outside lenders" and
        // "own funds" rows show.
        const qint64 bank = book.add(Provider{.name = "建行",
                                              .code = "JH",
                                              .mainType = 0,
                                              .linkName = "李经理",
                                              .tel = "0571-7654321",
                                              .mobile = "13900000002",
                                              .address = "延安路"});
        const qint64 own = book.add(Provider{.name = "自有资金", .mainType = 1});
        // The apostrophe and the percent sign in this name are what the provider-text rows match
        // against.
        const qint64 ohara = book.add(Provider{.name = "O'Hara 5%", .code = "OH", .mainType = 0});

        // Three lines: the first is repaid (state 1, 100 repaid), the second is due 2024-06-20,
        // five days after the clock, and the third is due 2024-07-01 and carries the principal.
        const qint64 first = book.add(Financing{.billId = "R202401010001",
                                                .provider = bank,
                                                .enteredAt = "2024-01-01",
                                                .total = 10000,
                                                .clerk = "小王"});
        book.add(FinancingLine{.financing = first,
                               .instalment = 1,
                               .dueDate = "2024-02-01",
                               .interestDue = 100,
                               .state = 1,
                               .amountRepaid = 100});
        book.add(FinancingLine{
            .financing = first, .instalment = 2, .dueDate = "2024-06-20", .interestDue = 100});
        book.add(FinancingLine{.financing = first,
                               .instalment = 3,
                               .dueDate = "2024-07-01",
                               .principalDue = 10000,
                               .interestDue = 100});

        // The entry stamp has a time of day (17:00) so the entry-date row can show that the end
        // day counts in full.
        const qint64 ownFunds = book.add(Financing{.billId = "R202403010001",
                                                   .provider = own,
                                                   .enteredAt = "2024-03-01 17:00:00",
                                                   .total = 5000});
        book.add(FinancingLine{.financing = ownFunds,
                               .dueDate = "2024-08-01",
                               .principalDue = 5000,
                               .interestDue = 50});

        // finishState 1 makes this the only settled record, and its single line is fully repaid
        // (2000 principal + 20 interest = 2020).
        const qint64 settled = book.add(Financing{.billId = "R202404010001",
                                                  .provider = ohara,
                                                  .enteredAt = "2024-04-01",
                                                  .total = 2000,
                                                  .finishState = 1});
        book.add(FinancingLine{.financing = settled,
                               .dueDate = "2024-05-01",
                               .principalDue = 2000,
                               .interestDue = 20,
                               .state = 1,
                               .amountRepaid = 2020});

        // Has no lines at all, so it never needs attention; its clerk has an apostrophe.
        book.add(Financing{.billId = "R202405010001",
                           .provider = ohara,
                           .enteredAt = "2024-05-01",
                           .total = 3000,
                           .clerk = "O'Neil"});
    }

    void filters_data()
    {
        QTest::addColumn<FinancingListFilter>("filter");
        QTest::addColumn<QStringList>("bills");

        // Newest entry first: 2024-05-01, then 2024-03-01, then 2024-01-01; the settled 2024-04-01
        // record is left out.
        QTest::newRow("start: records not settled, newest first")
            << FinancingListFilter{}
            << QStringList{"R202405010001", "R202403010001", "R202401010001"};
        QTest::newRow("all states")
            << allRecords()
            << QStringList{"R202405010001", "R202404010001", "R202403010001", "R202401010001"};
        FinancingListFilter f;
        f.status = FinancingStatusFilter::Settled;
        QTest::newRow("settled") << f << QStringList{"R202404010001"};

        // Reset to the default so the status goes back to unsettled; the settled O'Hara record
        // therefore drops out of the outside-lender row.
        f = FinancingListFilter{};
        f.providerClass = ProviderClassFilter::Outside;
        QTest::newRow("outside lenders") << f << QStringList{"R202405010001", "R202401010001"};
        f.providerClass = ProviderClassFilter::Own;
        QTest::newRow("own funds") << f << QStringList{"R202403010001"};

        // From all records, the provider text matches both O'Hara financings, the settled one
        // included.
        f = allRecords();
        f.provider = "O'Hara";
        QTest::newRow("apostrophe in provider")
            << f << QStringList{"R202405010001", "R202404010001"};
        f.provider = "5%";
        QTest::newRow("percent in provider") << f << QStringList{"R202405010001", "R202404010001"};
        // Lower-case "jh" finds the bank whose code is "JH", so the code match ignores case.
        f.provider = "jh";
        QTest::newRow("pinyin code") << f << QStringList{"R202401010001"};
        f = allRecords();
        // No bill number contains a literal "%", so an empty result shows the character is not
        // taken as a wildcard.
        f.billId = "%";
        QTest::newRow("percent in bill number is literal") << f << QStringList{};
        f = allRecords();
        f.clerk = "O'Neil";
        QTest::newRow("apostrophe in clerk") << f << QStringList{"R202405010001"};

        f = allRecords();
        // Both ends are the same day, and the record entered at 17:00 that day still matches.
        f.entryDates = DateRange{day(2024, 3, 1), day(2024, 3, 1)};
        QTest::newRow("entry date range: end day included with its hours")
            << f << QStringList{"R202403010001"};

        // The status is All and the entry dates lie in 2023, yet the row expects R202401010001:
        // needsAttention drops both. With hintDays 10 from 2024-06-15, the line due 2024-06-20
        // falls in the window. The own-funds line due 2024-08-01 does not.
        f = allRecords();
        f.needsAttention = true;
        f.hintDays = 10;
        f.entryDates = DateRange{day(2023, 1, 1), day(2023, 1, 2)};
        QTest::newRow("needs attention overrides dates and status")
            << f << QStringList{"R202401010001"};
        // With 5 days the window ends on 2024-06-20, and the row expects the line due exactly that
        // day to be left out.
        f.hintDays = 5;
        QTest::newRow("needs attention: line on the last day is outside") << f << QStringList{};
    }
    void filters()
    {
        // Each row builds its own query over the shared database and the fixed clock.
        QFETCH(FinancingListFilter, filter);
        QFETCH(QStringList, bills);
        QCOMPARE(billsOf(FinancingListQuery(m_book->db(), m_clock).run(filter)), bills);
    }

    // Checks the rewrite that the needsAttention rows rely on: the entry dates are removed and the
    // status becomes Unsettled, whatever the filter held before.
    void needsAttentionOverridesDateAndStatus()
    {
        FinancingListFilter filter = allRecords();
        filter.entryDates = DateRange{day(2024, 1, 1), day(2024, 1, 31)};
        filter.needsAttention = true;
        const FinancingListFilter applied = filter.withNeedsAttentionApplied();
        QVERIFY(!applied.entryDates.has_value());
        QCOMPARE(applied.status, FinancingStatusFilter::Unsettled);
    }

    void earliestLineToPayAndProviderColumns()
    {
        // With newest first, the 2024-01-01 record is at index 3 and the settled 2024-04-01 record
        // is at index 1.
        const auto rows = FinancingListQuery(m_book->db(), m_clock).run(allRecords());
        QCOMPARE(rows.size(), size_t(4));

        const FinancingListRow &first = rows[3];
        QCOMPARE(first.billId, QStringLiteral("R202401010001"));
        // The provider's contact fields come back on each financing row.
        QCOMPARE(first.clientName, QStringLiteral("建行"));
        QCOMPARE(first.mainType, std::optional(0));
        QCOMPARE(first.linkName, QStringLiteral("李经理"));
        QCOMPARE(first.tel, QStringLiteral("0571-7654321"));
        QCOMPARE(first.mobile, QStringLiteral("13900000002"));
        QCOMPARE(first.address, QStringLiteral("延安路"));
        QCOMPARE(first.dueDate, std::optional(DateTime(day(2024, 6, 20))));
        QCOMPARE(first.amountDue, std::optional(100.0));
        QCOMPARE(first.amount, 10000.0);

        // Its only line is repaid, so there is no line to pay and both due columns are empty.
        const FinancingListRow &settled = rows[1];
        QCOMPARE(settled.billId, QStringLiteral("R202404010001"));
        QVERIFY(!settled.dueDate);
        QVERIFY(!settled.amountDue);
        QCOMPARE(settled.finishState, 1);
    }

    void clerksOnceEachInOrder()
    {
        // The two records without a clerk add nothing, and each named clerk appears once, in the
        // order shown.
        QCOMPARE(ClerkListQuery(m_book->db()).financingClerks(),
                 (QStringList{QStringLiteral("O'Neil"), QStringLiteral("小王")}));
    }
};

QTEST_GUILESS_MAIN(TestFinancingListQuery)
#include "tst_financinglistquery.moc"
