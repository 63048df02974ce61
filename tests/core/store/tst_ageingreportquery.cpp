#include "core/store/ageingreportquery.h"
#include "support/dates.h"
#include "testbook.h"

#include <QTest>
#include <memory>

using namespace lend;
using namespace lend::test;

namespace {

// One row as "loans|customers|principal|interest"; the share is checked on its own.
QString rowText(const AgeingRow &row)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(row.loans)
        .arg(row.customers)
        .arg(row.principal, 0, 'f', 2)
        .arg(row.interest, 0, 'f', 2);
}

} // namespace

class TestAgeingReportQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestBook> m_book;
    int m_bills = 0;

    QString nextBill()
    {
        return QStringLiteral("D2025010100%1").arg(++m_bills, 2, 10, QChar(u'0'));
    }

    // A loan of `customer` with one open line per date, each `principal` and `interest`.
    qint64 loanWithLines(qint64 customer, const QStringList &dates, double principal,
                         double interest, std::optional<int> givenUp = 0)
    {
        const qint64 loan = m_book->add(Loan{.billId = nextBill(),
                                             .client = customer,
                                             .total = principal * dates.size(),
                                             .givenUp = givenUp});
        int instalment = 1;
        for (const QString &date : dates)
            m_book->add(LoanLine{.loan = loan,
                                 .instalment = instalment++,
                                 .dueDate = date,
                                 .principalDue = principal,
                                 .interestDue = interest});
        return loan;
    }

private slots:
    void initTestCase()
    {
        m_book = std::make_unique<TestBook>();
        QVERIFY(m_book->isValid());
        TestBook &book = *m_book;
        const qint64 a = book.add(Customer{.name = "甲"});
        const qint64 b = book.add(Customer{.name = "乙"});
        const qint64 c = book.add(Customer{.name = "丙"});
        const qint64 d = book.add(Customer{.name = "丁"});

        // Lateness below is counted to 2025-06-30 (and to 2025-07-01).
        // Loan 1 of 甲: oldest open line 2025-05-31, 30 days late (31); 2 × 1000 + 2 × 50 open.
        loanWithLines(a, {"2025-05-31", "2025-06-30"}, 1000, 50);
        // Loan 2 of 甲: a repaid line first, then a partly repaid one of 2025-05-30, 31 days
        // late (32), with 600 principal and no interest still open, then an untouched line.
        const qint64 partly = book.add(Loan{.billId = nextBill(), .client = a, .total = 3000});
        book.add(LoanLine{.loan = partly,
                          .instalment = 1,
                          .dueDate = "2025-04-30",
                          .principalDue = 1000,
                          .interestDue = 60,
                          .state = 1,
                          .amountRepaid = 1060,
                          .principalRepaid = 1000,
                          .interestRepaid = 60});
        book.add(LoanLine{.loan = partly,
                          .instalment = 2,
                          .dueDate = "2025-05-30",
                          .principalDue = 1000,
                          .interestDue = 60,
                          .state = 2,
                          .amountRepaid = 460,
                          .principalRepaid = 400,
                          .interestRepaid = 60});
        book.add(LoanLine{.loan = partly,
                          .instalment = 3,
                          .dueDate = "2025-07-30",
                          .principalDue = 1000,
                          .interestDue = 60});
        // Loan 3 of 乙: due on the base date, not late yet (1 day late on 07-01).
        loanWithLines(b, {"2025-06-30"}, 3000, 90);
        // Loan 4 of 丙, given up, 211 days late: on the given-up line only.
        loanWithLines(c, {"2024-12-01"}, 2000, 100, 1);
        // Loan 5 of 丁: 181 days late (182).
        loanWithLines(d, {"2024-12-31"}, 500, 25);
        // Loan 6 of 乙: 90 days late (91).
        loanWithLines(b, {"2025-04-01"}, 700, 35);
        // Loan 7 of 丁: 91 days late (92).
        loanWithLines(d, {"2025-03-31"}, 300, 15);
        // Loan 8 of 甲, repaid in full: nothing open, in no row and not in the book.
        const qint64 repaid =
            book.add(Loan{.billId = nextBill(), .client = a, .total = 800, .finishState = 1});
        book.add(LoanLine{.loan = repaid,
                          .dueDate = "2024-06-30",
                          .principalDue = 800,
                          .interestDue = 40,
                          .state = 1,
                          .amountRepaid = 840,
                          .principalRepaid = 800,
                          .interestRepaid = 40});
        // Loan 9 of 乙: 29 days late (30). Loan 10 of 甲: 10 days late (11); saved by the
        // editor without a give-up flag, which counts as not given up.
        loanWithLines(b, {"2025-06-01"}, 400, 20);
        loanWithLines(a, {"2025-06-20"}, 100, 5, std::nullopt);
    }

    void buckets_data()
    {
        QTest::addColumn<Date>("baseDate");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("bookPrincipal");

        // The open principal of the book: loans 1 to 7, 9 and 10.
        const double book = 2000 + 1600 + 3000 + 2000 + 500 + 700 + 300 + 400 + 100;
        // Rows 1-30, 31-60, 61-90, 91-180, 181+, given-up: loans|customers|principal|interest.
        QTest::newRow("2025-06-30") << d("2025-06-30")
                                    << QStringList{
                                           // Loans 1, 9, 10 of 甲, 乙, 甲.
                                           "3|2|2500.00|125.00",
                                           // Loan 2: the open 600 + 1000, interest 0 + 60.
                                           "1|1|1600.00|60.00",
                                           "1|1|700.00|35.00",
                                           "1|1|300.00|15.00",
                                           "1|1|500.00|25.00",
                                           "1|1|2000.00|100.00",
                                       }
                                    << book;
        QTest::newRow("2025-07-01") << d("2025-07-01")
                                    << QStringList{
                                           // Loans 3, 9, 10 of 乙, 乙, 甲.
                                           "3|2|3500.00|115.00",
                                           // Loans 1 and 2, both of 甲.
                                           "2|1|3600.00|160.00",
                                           "0|0|0.00|0.00",
                                           // Loans 6 and 7 of 乙 and 丁.
                                           "2|2|1000.00|50.00",
                                           "1|1|500.00|25.00",
                                           "1|1|2000.00|100.00",
                                       }
                                    << book;
        // Long before: nothing late; the given-up loan stays on its line.
        QTest::newRow("2024-01-01")
            << d("2024-01-01")
            << QStringList{"0|0|0.00|0.00", "0|0|0.00|0.00", "0|0|0.00|0.00",
                           "0|0|0.00|0.00", "0|0|0.00|0.00", "1|1|2000.00|100.00"}
            << book;
    }
    void buckets()
    {
        QFETCH(Date, baseDate);
        QFETCH(QStringList, rows);
        QFETCH(double, bookPrincipal);

        const std::vector<AgeingRow> report = AgeingReportQuery(m_book->db()).run(baseDate);
        QStringList texts;
        for (const AgeingRow &row : report)
            texts << rowText(row);
        QCOMPARE(texts, rows);
        for (int i = 0; i < int(report.size()); ++i) {
            QCOMPARE(report[i].bucket, AgeingBucket(i));
            QCOMPARE(report[i].share, report[i].principal / bookPrincipal * 100);
        }
    }

    void bucketBounds_data()
    {
        QTest::addColumn<int>("daysLate");
        QTest::addColumn<int>("bucket"); // -1: not late

        QTest::newRow("due today") << 0 << -1;
        QTest::newRow("paid ahead") << -3 << -1;
        QTest::newRow("1") << 1 << int(AgeingBucket::Days1To30);
        QTest::newRow("30") << 30 << int(AgeingBucket::Days1To30);
        QTest::newRow("31") << 31 << int(AgeingBucket::Days31To60);
        QTest::newRow("60") << 60 << int(AgeingBucket::Days31To60);
        QTest::newRow("61") << 61 << int(AgeingBucket::Days61To90);
        QTest::newRow("90") << 90 << int(AgeingBucket::Days61To90);
        QTest::newRow("91") << 91 << int(AgeingBucket::Days91To180);
        QTest::newRow("180") << 180 << int(AgeingBucket::Days91To180);
        QTest::newRow("181") << 181 << int(AgeingBucket::Over180Days);
    }
    void bucketBounds()
    {
        QFETCH(int, daysLate);
        QFETCH(int, bucket);
        const auto found = AgeingReportQuery::bucketOfLateness(daysLate);
        QCOMPARE(found ? int(*found) : -1, bucket);
    }

    void emptyBookHasSixEmptyRows()
    {
        TestBook empty;
        QVERIFY(empty.isValid());
        const std::vector<AgeingRow> report = AgeingReportQuery(empty.db()).run(d("2025-06-30"));
        QCOMPARE(report.size(), size_t(6));
        for (const AgeingRow &row : report) {
            QCOMPARE(rowText(row), QStringLiteral("0|0|0.00|0.00"));
            QCOMPARE(row.share, 0.0);
        }
    }

    void columnsNameTheBucketsForPrograms()
    {
        const ListColumns<AgeingRow> &columns = AgeingReportQuery::columns();
        QStringList fields;
        for (const ListColumn<AgeingRow> &column : columns)
            fields << column.field;
        QCOMPARE(fields,
                 (QStringList{"bucket", "loans", "customers", "principal", "interest", "share"}));
        QCOMPARE(columns.front().codeNames,
                 (QStringList{"1-30", "31-60", "61-90", "91-180", "181+", "given-up"}));
        QCOMPARE(columns.front().codeCaptions.size(), columns.front().codeNames.size());
    }
};

QTEST_GUILESS_MAIN(TestAgeingReportQuery)
#include "tst_ageingreportquery.moc"
