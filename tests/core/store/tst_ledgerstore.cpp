/*
 * Tests LoanStore and FinancingStore against a test database. The tests cover bill-number
 * generation and checks, a save refused after another connection took the number, a save that
 * fails partway and leaves nothing behind, and full save/load round trips. The helpers in the
 * anonymous namespace build records in which every field holds a value of its own. FieldCompare
 * then names each header, line and attachment field that comes back different. Several round trips
 * load through a second connection opened on the same folder, so what is compared was read from
 * the database and not from the first store.
 */
#include "core/store/giveupmark.h"
#include "core/store/ledgerstore.h"
#include "support/dates.h"
#include "support/schedulestext.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// A 12000 loan at 1% a month from 2011-01-15 to 2011-04-15; the equal-principal plan fills in its
// schedule, three lines here, as the later row counts show. The remark's apostrophe and double
// quotes check that text is stored verbatim.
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
    // An empty id marks the attachment as new, so the save inserts it and then fills the id in.
    record.attachments.add({std::nullopt, QStringLiteral("合同.pdf"), QStringLiteral("pdf"),
                            QStringLiteral("20110115090000.pdf")});
    return record;
}

DateTime at(const char *isoDateTime)
{
    // Every string passed in the tests is a valid ISO stamp, so value() is always reached with a
    // result.
    return DateTime::parseIso(QString::fromLatin1(isoDateTime)).value();
}

QString shown(const QString &value)
{
    // Strings are quoted in failure messages so that a blank or empty value stays visible.
    return u'"' + value + u'"';
}
QString shown(double value)
{
    // Shortest round-trip form, so values differing only in late digits (for example
    // 5637.987654321 and 5637.98765432) print differently.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
QString shown(qint64 value)
{
    return QString::number(value);
}
QString shown(int value)
{
    return QString::number(value);
}
QString shown(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString shown(const DateTime &value)
{
    return value.toIsoDateTime();
}
template <typename Enum>
requires std::is_enum_v<Enum> QString shown(Enum value)
{
    // Enums print as their underlying number.
    return QString::number(static_cast<int>(value));
}
template <typename T> QString shown(const std::optional<T> &value)
{
    // An empty optional prints as "empty", so it cannot be confused with a stored 0 or "".
    return value ? shown(*value) : QStringLiteral("empty");
}

// Compares two rows field by field and names each field that differs, with both values.
template <typename Row> class FieldCompare
{
public:
    // Holds references, so both rows and the difference list must outlive this object; each
    // compareX function keeps them on its own stack.
    FieldCompare(const Row &loaded, const Row &expected, QString where, QStringList &differences)
        : m_loaded(loaded), m_expected(expected), m_where(std::move(where)),
          m_differences(differences)
    {
    }
    template <typename T> void operator()(const char *name, T Row::*field)
    {
        if (!(m_loaded.*field == m_expected.*field))
            m_differences << QStringLiteral("%1 %2: loaded %3, expected %4")
                                 .arg(m_where, QLatin1String(name), shown(m_loaded.*field),
                                      shown(m_expected.*field));
    }

private:
    const Row &m_loaded;
    const Row &m_expected;
    QString m_where;
    QStringList &m_differences;
};

// Lists each LoanHeader field by hand; a field missing here is silently left unchecked by the
// round-trip tests.
void compareHeader(const LoanHeader &loaded, const LoanHeader &expected, QStringList &out)
{
    using H = LoanHeader;
    FieldCompare<H> field(loaded, expected, QStringLiteral("header"), out);
    field("id", &H::id);
    field("billId", &H::billId);
    field("clientId", &H::clientId);
    field("enteredAt", &H::enteredAt);
    field("startDate", &H::startDate);
    field("endDate", &H::endDate);
    field("amount", &H::amount);
    field("rateType", &H::rateType);
    field("rate", &H::rate);
    field("idNumber", &H::idNumber);
    field("purpose", &H::purpose);
    field("industry", &H::industry);
    field("clientType", &H::clientType);
    field("collateral", &H::collateral);
    field("creditForm", &H::creditForm);
    field("clerk", &H::clerk);
    field("salespersonId", &H::salespersonId);
    field("totalDue", &H::totalDue);
    field("totalRepaid", &H::totalRepaid);
    field("finishState", &H::finishState);
    field("remark", &H::remark);
    field("tieredInterest", &H::tieredInterest);
    field("givenUp", &H::givenUp);
    field("clientName", &H::clientName);
    field("linkName", &H::linkName);
    field("address", &H::address);
    field("tel", &H::tel);
    field("mobile", &H::mobile);
}

// The financing header has no due total, identity or loan-only texts, but carries mobileCode and
// bankNo instead.
void compareHeader(const FinancingHeader &loaded, const FinancingHeader &expected, QStringList &out)
{
    using H = FinancingHeader;
    FieldCompare<H> field(loaded, expected, QStringLiteral("header"), out);
    field("id", &H::id);
    field("billId", &H::billId);
    field("clientId", &H::clientId);
    field("enteredAt", &H::enteredAt);
    field("startDate", &H::startDate);
    field("endDate", &H::endDate);
    field("amount", &H::amount);
    field("rateType", &H::rateType);
    field("rate", &H::rate);
    field("totalRepaid", &H::totalRepaid);
    field("finishState", &H::finishState);
    field("remark", &H::remark);
    field("clerk", &H::clerk);
    field("clientName", &H::clientName);
    field("linkName", &H::linkName);
    field("address", &H::address);
    field("tel", &H::tel);
    field("mobileCode", &H::mobileCode);
    field("bankNo", &H::bankNo);
}

void compareLine(const AgreementLine &loaded, const AgreementLine &expected, int number,
                 QStringList &out)
{
    using L = AgreementLine;
    // Lines are numbered from 1 in messages, matching instalment order in the schedule.
    FieldCompare<L> field(loaded, expected, QStringLiteral("line %1").arg(number), out);
    field("id", &L::id);
    field("instalment", &L::instalment);
    field("dueDate", &L::dueDate);
    field("principalBefore", &L::principalBefore);
    field("principalDue", &L::principalDue);
    field("interestDue", &L::interestDue);
    field("amountDue", &L::amountDue);
    field("state", &L::state);
    field("amountRepaid", &L::amountRepaid);
    field("principalRepaid", &L::principalRepaid);
    field("interestRepaid", &L::interestRepaid);
    field("amountToRepay", &L::amountToRepay);
    field("lateInterest", &L::lateInterest);
    field("lateInterestRepaid", &L::lateInterestRepaid);
    field("dailyRate", &L::dailyRate);
}

void compareAttachment(const Attachment &loaded, const Attachment &expected, int number,
                       QStringList &out)
{
    using A = Attachment;
    FieldCompare<A> field(loaded, expected, QStringLiteral("attachment %1").arg(number), out);
    field("id", &A::id);
    field("originalName", &A::originalName);
    field("extension", &A::extension);
    field("fileName", &A::fileName);
}

// Every field of the header, of each line and of each attachment row that differs between
// the loaded record and the expected one, joined for the failure message.
template <typename Record> QString differences(const Record &loaded, const Record &expected)
{
    QStringList out;
    compareHeader(loaded.header, expected.header, out);
    // A count mismatch is reported, and the lines both schedules share are still compared one by
    // one, so one failure message shows every difference.
    const int lines = loaded.schedule.count();
    if (lines != expected.schedule.count())
        out << QStringLiteral("line count: loaded %1, expected %2")
                   .arg(lines)
                   .arg(expected.schedule.count());
    for (int i = 0; i < std::min(lines, expected.schedule.count()); ++i)
        compareLine(loaded.schedule.at(i), expected.schedule.at(i), i + 1, out);
    // Attachments are compared by position, so the load must return them in the order they were
    // added.
    const auto &rows = loaded.attachments.rows();
    const auto &expectedRows = expected.attachments.rows();
    if (rows.size() != expectedRows.size())
        out << QStringLiteral("attachment count: loaded %1, expected %2")
                   .arg(rows.size())
                   .arg(expectedRows.size());
    for (size_t i = 0; i < std::min(rows.size(), expectedRows.size()); ++i)
        compareAttachment(rows[i], expectedRows[i], int(i) + 1, out);
    // An empty string means the records match; the tests pass it straight to QVERIFY2.
    return out.join(QStringLiteral("; "));
}

AgreementLine line(int instalment, const char *dueDate, double principalBefore, double principalDue,
                   double interestDue, RepaymentState state)
{
    AgreementLine l;
    l.instalment = instalment;
    // Stamps without a time, such as "2011-03-15", parse to midnight of that day.
    l.dueDate = at(dueDate);
    l.principalBefore = principalBefore;
    l.principalDue = principalDue;
    l.interestDue = interestDue;
    // The amount due is derived: line(3, …, 30000, 281.9, …) gives 30281.9. Repaid amounts, late
    // interest and daily rate stay at their defaults.
    l.amountDue = principalDue + interestDue;
    l.state = state;
    return l;
}

// A customer whose contact fields are those of the header, as the editor shows them once picked.
qint64 addCustomerOf(Database &db, const LoanHeader &h)
{
    // Writes a TBuy row whose contact fields equal the header's, so the contact fields the load
    // reads back from the customer match the expected header.
    db
        .prepare(QStringLiteral(
            "INSERT INTO TBuy (Name, LinkName, Address, Tel, Mobile, SFCode) VALUES (?, ?, ?, ?, ?, ?)"))
        .bind(1, h.clientName)
        .bind(2, h.linkName)
        .bind(3, h.address)
        .bind(4, h.tel)
        .bind(5, h.mobile)
        .bind(6, h.idNumber)
        .exec();
    // The new customer's row id becomes the header's clientId.
    return db.lastInsertId();
}

qint64 addProviderOf(Database &db, const FinancingHeader &h)
{
    // The provider table names the phone column Tele and keeps MobileCode and BankNo, which the
    // financing header reads back.
    db
        .prepare(QStringLiteral(
            "INSERT INTO TProvider (ClientName, LinkName, Address, Tele, MobileCode, BankNo) "
            "VALUES (?, ?, ?, ?, ?, ?)"))
        .bind(1, h.clientName)
        .bind(2, h.linkName)
        .bind(3, h.address)
        .bind(4, h.tel)
        .bind(5, h.mobileCode)
        .bind(6, h.bankNo)
        .exec();
    return db.lastInsertId();
}

// A loan with every field set to a value of its own, none the default: texts with an
// apostrophe and characters outside the common range, stamps with a time of day, lines in each
// repayment state, repaid amounts both empty and set (0 included), late interest, daily rates.
LoanRecord everyFieldLoan()
{
    LoanRecord record;
    LoanHeader &h = record.header;
    // The bill number has an apostrophe, and the later billIdRefusal test treats such a number
    // like any other.
    h.billId = QStringLiteral("D'201101150007");
    h.enteredAt = at("2011-01-15 09:41:07");
    h.startDate = at("2011-01-15 10:20:30");
    h.endDate = at("2011-07-15 16:05:59");
    h.amount = 123456.78;
    h.rateType = RateType::TenDays;
    h.rate = 0.4567;
    h.idNumber = QStringLiteral("330106198001011234");
    // 䶮 is a rare ideograph and 𠮷 lies outside the Basic Multilingual Plane (a surrogate pair in
    // QString), so both test text storage beyond common characters.
    h.purpose = QStringLiteral("周转'䶮");
    h.industry = QStringLiteral("餐饮");
    h.clientType = QStringLiteral("个体'户");
    h.collateral = QStringLiteral("房产 𠮷");
    h.creditForm = QStringLiteral("保证");
    h.clerk = QStringLiteral("O'Neil 䶮");
    h.salespersonId = 7;
    h.totalDue = 130000.125;
    h.totalRepaid = 20000.5;
    h.finishState = FinishState::Finished;
    // CR LF inside the remark must survive the round trip as is.
    h.remark = QStringLiteral("O'Brien 的 \"备注\" 䶮\r\n第二行");
    h.tieredInterest = true;
    h.clientName = QStringLiteral("王'䶮");
    h.linkName = QStringLiteral("李'𠮷");
    h.address = QStringLiteral("杭州 O'Street 1");
    h.tel = QStringLiteral("0571-8888'1");
    h.mobile = QStringLiteral("13800138000");

    // The first line is due at the loan's start stamp, with zero principal. Its principalRepaid is
    // an explicit 0.0, unlike open lines where it stays empty; the loader must keep the two apart.
    AgreementLine repaid =
        line(1, "2011-01-15 10:20:30", 123456.78, 0, 5637.987654321, RepaymentState::Repaid);
    repaid.amountRepaid = 5637.987654321;
    repaid.principalRepaid = 0.0;
    repaid.interestRepaid = 5637.987654321;
    repaid.amountToRepay = 0.25;
    repaid.lateInterest = 12.345;
    // lateInterestRepaid is set only here, so a load that dropped it would fail on this line
    // alone.
    repaid.lateInterestRepaid = true;
    repaid.dailyRate = 0.0456;
    // Partly repaid: 400.004 + 600.006 = 1000.01, the amount repaid.
    AgreementLine partly =
        line(2, "2011-03-15", 123456.78, 61728.39, 826.1854641401003, RepaymentState::PartlyRepaid);
    partly.amountRepaid = 1000.01;
    partly.principalRepaid = 400.004;
    partly.interestRepaid = 600.006;
    partly.amountToRepay = 61554.5654641401;
    partly.lateInterest = 3.5;
    partly.dailyRate = 0.05;
    // Not-repaid lines keep their repaid fields empty and set only amountToRepay (30000 + 281.9 =
    // 30281.9).
    AgreementLine open =
        line(3, "2011-05-15 08:00:01", 61728.39, 30000, 281.9, RepaymentState::NotRepaid);
    open.amountToRepay = 30281.9;
    AgreementLine last =
        line(4, "2011-07-15 16:05:59", 31728.39, 31728.39, 144.7, RepaymentState::NotRepaid);
    last.amountToRepay = 31873.09;
    record.schedule = Schedule({repaid, partly, open, last});

    // Three attachments, each with a non-Latin or apostrophe name, all new (no id) so the save
    // inserts them.
    record.attachments.add({std::nullopt, QStringLiteral("合同 O'Brien.pdf"), QStringLiteral("pdf"),
                            QStringLiteral("20110115094107.pdf")});
    record.attachments.add({std::nullopt, QStringLiteral("身份证䶮.jpg"), QStringLiteral("jpg"),
                            QStringLiteral("2011011509410700.jpg")});
    record.attachments.add({std::nullopt, QStringLiteral("𠮷'.txt"), QStringLiteral("txt"),
                            QStringLiteral("2011011509410701.txt")});
    return record;
}

// A financing record with every field of its own; its lines have no late interest (TRZDetail
// has no such columns).
FinancingRecord everyFieldFinancing()
{
    FinancingRecord record;
    FinancingHeader &h = record.header;
    // Bill numbers here start with R, the financing prefix, and include an apostrophe.
    h.billId = QStringLiteral("R'201301100003");
    h.enteredAt = at("2013-01-10 08:15:45");
    h.startDate = at("2013-01-10 09:00:01");
    h.endDate = at("2014-01-10 18:30:00");
    h.amount = 250000.5;
    // Quarterly rate, different from the loan's, so rateType's mapping is checked for another
    // value.
    h.rateType = RateType::Quarter;
    h.rate = 3.25;
    h.totalRepaid = 50000.25;
    h.finishState = FinishState::Finished;
    h.remark = QStringLiteral("钱'庄 䶮 𠮷");
    h.clerk = QStringLiteral("O'Hara");
    h.clientName = QStringLiteral("某某'钱庄䶮");
    h.linkName = QStringLiteral("赵'𠮷");
    h.address = QStringLiteral("上海 O'Road 9");
    h.tel = QStringLiteral("021-5555'2");
    h.mobileCode = QStringLiteral("13900139000");
    // bankNo is one of the provider-side fields the financing header carries.
    h.bankNo = QStringLiteral("6222'0000䶮");

    AgreementLine paid =
        line(1, "2013-04-10 09:00:01", 250000.5, 50000.25, 8125.01625, RepaymentState::Repaid);
    // 50000.25 principal + 8125.01625 interest = 58125.26625 repaid, all in one line.
    paid.amountRepaid = 58125.26625;
    paid.principalRepaid = 50000.25;
    paid.interestRepaid = 8125.01625;
    paid.amountToRepay = 0.5;
    AgreementLine open =
        line(2, "2013-07-10", 200000.25, 200000.25, 6500.008125, RepaymentState::NotRepaid);
    open.amountToRepay = 206500.258125;
    // Two lines; neither sets lateInterest or dailyRate, since the financing detail table has
    // nowhere to keep them.
    record.schedule = Schedule({paid, open});

    record.attachments.add({std::nullopt, QStringLiteral("借据'䶮.pdf"), QStringLiteral("pdf"),
                            QStringLiteral("20130110081545.pdf")});
    record.attachments.add({std::nullopt, QStringLiteral("𠮷.png"), QStringLiteral("png"),
                            QStringLiteral("2013011008154500.png")});
    return record;
}

} // namespace

class TestLedgerStore : public QObject
{
    Q_OBJECT
private slots:
    // Numbers are the prefix, the clock's day as yyyyMMdd, then a sequence starting at 0001.
    void billNumbersFollowTheDay()
    {
        TestDatabase t;
        FixedClock clock(DateTime(d("2011-01-15")));
        LoanStore loans(t.db(), clock);
        QCOMPARE(loans.nextBillId(), QStringLiteral("D201101150001"));
        const qint64 customer = t.addCustomer(QStringLiteral("张三"));
        LoanRecord first = sampleLoan(customer, QStringLiteral("D201101150012"));
        loans.save(first);
        // After saving 0012 on an empty day the next is 0013, so the sequence follows the largest
        // number used, not the count of records.
        QCOMPARE(loans.nextBillId(), QStringLiteral("D201101150013"));
        LoanRecord big = sampleLoan(customer, QStringLiteral("D2011011510000"));
        loans.save(big);
        // by number, not text: D...10000 sorts below D...9999 as text
        QCOMPARE(loans.nextBillId(), QStringLiteral("D2011011510001"));
        clock.set(DateTime(d("2011-01-16")));
        // A new day starts again at 0001.
        QCOMPARE(loans.nextBillId(), QStringLiteral("D201101160001"));
        FinancingStore financing(t.db(), clock);
        // Financing uses the R prefix and keeps a sequence of its own, so the loan numbers saved
        // that day do not affect it.
        QCOMPARE(financing.nextBillId(), QStringLiteral("R201101160001"));
    }

    void billNumberChecks()
    {
        TestDatabase t;
        FixedClock clock(DateTime(d("2011-01-15")));
        LoanStore loans(t.db(), clock);
        LoanRecord record =
            sampleLoan(t.addCustomer(QStringLiteral("李四")), QStringLiteral("D'201101150001"));
        loans.save(record);
        // A refusal is the message to show; blanks alone count as no number. The second argument
        // is the id of the record being edited, with -1 for a new one.
        QCOMPARE(loans.billIdRefusal(QStringLiteral("  "), -1).value_or(QString()),
                 QStringLiteral("请输入单号！"));
        // an apostrophe is a character like any other
        QCOMPARE(loans.billIdRefusal(QStringLiteral("D'201101150001"), -1).value_or(QString()),
                 QStringLiteral("您输入的单号已经被使用，请使用其他单号！"));
        // Passing the record's own id lets a record keep its current number on re-save.
        QVERIFY(!loans.billIdRefusal(QStringLiteral("D'201101150001"),
                                     record.header.id)); // its own number
        QVERIFY(!loans.billIdRefusal(QStringLiteral("D201101150002"), -1));
        FinancingStore financing(t.db(), clock);
        // The same text is free in the financing ledger, so uniqueness is checked per ledger.
        QVERIFY(!financing.billIdRefusal(QStringLiteral("D'201101150001"), -1)); // another ledger
    }

    // The save itself refuses a number another connection wrote since it was checked, with the
    // message for a used number, and writes nothing; an empty number is refused the same way.
    void saveRefusesABillIdTakenByAnotherConnection_data()
    {
        // The first row's number is the one the other connection saves below; the second row is
        // blank.
        QTest::addColumn<QString>("billId");
        QTest::addColumn<QString>("message");
        QTest::newRow("taken meanwhile")
            << "D201101150001" << QStringLiteral("您输入的单号已经被使用，请使用其他单号！");
        QTest::newRow("blank") << "   " << QStringLiteral("请输入单号！");
    }
    void saveRefusesABillIdTakenByAnotherConnection()
    {
        QFETCH(QString, billId);
        QFETCH(QString, message);
        TestDatabase t;
        FixedClock clock(DateTime(d("2011-01-15")));
        const qint64 customer = t.addCustomer(QStringLiteral("张三"));
        // A second connection on the same database file, opened with the test key, plays the other
        // user.
        Database other = t.folder().openExisting(kTestKey);
        LoanStore otherLoans(other, clock);
        LoanRecord first = sampleLoan(customer, QStringLiteral("D201101150001"));
        otherLoans.save(first);

        LoanStore loans(t.db(), clock);
        LoanRecord second = sampleLoan(customer, billId);
        try {
            // Throws BillIdRefused rather than StoreError, carrying the message the dialog would
            // show.
            loans.save(second);
            QFAIL("saved under a refused bill number");
        } catch (const BillIdRefused &refusal) {
            QCOMPARE(refusal.message(), message);
        }
        // Only the other connection's header and lines exist afterwards; the refused save inserted
        // nothing.
        QCOMPARE(t.count(QStringLiteral("TDKMain")), 1);
        QCOMPARE(t.count(QStringLiteral("TDKYDDetail")), qint64(first.schedule.count()));
        // The refused record stays unsaved in memory (id -1), and no transaction is left open on
        // the connection.
        QCOMPARE(second.header.id, qint64(-1));
        QVERIFY(!t.db().inTransaction());
    }

    void saveAndLoadRoundTrip()
    {
        TestDatabase t;
        FixedClock clock(DateTime(d("2011-01-15")));
        LoanStore loans(t.db(), clock);
        const qint64 customer =
            t.addCustomer(QStringLiteral("王'五"), QStringLiteral("13800138000"));
        LoanRecord record = sampleLoan(customer, QStringLiteral("D201101150001"));
        // A save fills in the ids of the header, of each line and of each attachment.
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
        QCOMPARE(loans.idOfBill(QStringLiteral("D201101150001")),
                 std::optional<qint64>(record.header.id));
        // Returns the distinct texts used in the named column; the one saved loan gives one
        // purpose.
        QCOMPARE(loans.suggestions(QStringLiteral("UseFor")), QStringList{QStringLiteral("周转")});
        // A text that is not a column name throws StoreError.
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 loans.suggestions(QStringLiteral("desp; DROP TABLE TDKMain")));

        // lines removed and added, attachment removed: the save follows
        LoanRecord changed = *loaded;
        // Of three lines one is removed, and one copy of the new last line, with its id cleared
        // and instalment 3, is added back: three rows. The only attachment is removed: zero rows.
        // The save therefore deletes rows no longer in the record and inserts those without an id.
        changed.schedule.removeLast();
        changed.attachments.remove(0);
        AgreementLine extra = changed.schedule.last();
        extra.id.reset();
        extra.instalment = 3;
        changed.schedule.append(extra);
        loans.save(changed);
        QCOMPARE(t.count(QStringLiteral("TDKYDDetail")), 3);
        QCOMPARE(t.count(QStringLiteral("TDKFJ")), 0);
        // An id with no record gives an empty optional, not an exception.
        QVERIFY(!loans.load(9999));
    }

    // A failure anywhere in the save changes nothing, in the database or in memory.
    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        // The trigger aborts the third line's insert, after the header and two lines have already
        // gone in, so only a rollback of the whole save leaves the tables empty.
        QTest::newRow("in the lines")
            << "CREATE TRIGGER boom BEFORE INSERT ON TDKYDDetail WHEN NEW.SortIdx = 3 BEGIN SELECT RAISE(ABORT, 'line refused'); END";
        // Fails at the first attachment, after all the lines were written.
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
        LoanRecord record =
            sampleLoan(t.addCustomer(QStringLiteral("赵六")), QStringLiteral("D201101150001"));
        // The save reports the database error as StoreError.
        QVERIFY_THROWS_EXCEPTION(StoreError, loans.save(record));
        QCOMPARE(t.count(QStringLiteral("TDKMain")), 0);
        QCOMPARE(t.count(QStringLiteral("TDKYDDetail")), 0);
        QCOMPARE(t.count(QStringLiteral("TDKFJ")), 0);
        // The ids are filled in memory only after the save succeeds: the header stays at -1 and
        // the first line has no id.
        QCOMPARE(record.header.id, qint64(-1));
        QVERIFY(!record.schedule.at(0).id);
        // the same record saves once the obstacle is gone
        t.db().execScript(QStringLiteral("DROP TRIGGER boom"));
        // Since nothing in memory changed, the same record can be saved again as a new one and
        // writes all three lines.
        loans.save(record);
        QCOMPARE(t.count(QStringLiteral("TDKYDDetail")), 3);
    }

    void financingRecordRoundTrip()
    {
        TestDatabase t;
        FixedClock clock(DateTime(d("2013-01-10")));
        FinancingStore store(t.db(), clock);
        // A new record ends one year after the clock's day: 2013-01-10 gives 2014-01-10.
        FinancingRecord record = store.newRecord();
        QCOMPARE(record.header.endDate.date(), d("2014-01-10"));
        record.header.billId = store.nextBillId();
        record.header.clientId = t.addProvider(QStringLiteral("钱庄"));
        record.header.amount = 100000;
        record.header.rateType = RateType::Month;
        record.header.rate = 1;
        applyLoanPlan(LoanPlan::LumpSum, record.header.terms(), record.schedule);
        store.save(record);
        // The save writes an empty remark as one blank and puts that blank back into the record in
        // memory.
        QCOMPARE(record.header.remark, QStringLiteral(" ")); // empty remarks are one blank
        const auto loaded = store.load(record.header.id);
        // This test never sets bankNo on the record, yet the load returns "6222" for the provider
        // that t.addProvider created.
        QCOMPARE(loaded->header.bankNo, QStringLiteral("6222"));
        QCOMPARE(loaded->header.remark, QStringLiteral(" "));
        QCOMPARE(scheduleText(loaded->schedule), scheduleText(record.schedule));
        // provider() looks up the provider row by the header's clientId.
        QCOMPARE(store.provider(record.header.clientId).name, QStringLiteral("钱庄"));
    }

    // Every field of a loan, of its lines and of its attachment rows reads back as saved
    // through another connection; so does an update that changes fields, moves the bill
    // number, removes a line and an attachment and adds others.
    void loanKeepsEveryField()
    {
        TestDatabase t;
        // The clock is after every stamp in the record, so none of its dates is in the future.
        FixedClock clock(at("2011-07-20 12:00:00"));
        LoanStore store(t.db(), clock);
        LoanRecord record = everyFieldLoan();
        // The customer gets the header's own contact fields so those fields load back equal.
        record.header.clientId = addCustomerOf(t.db(), record.header);
        store.save(record);
        // the give-up flag is the list's mark, never written by the editor's save
        GiveUpMark::setState(t.db(), record.header.id, 1);
        LoanRecord expected = record;
        expected.header.givenUp = true;
        // the identity number is shown from the customer once picked, not stored
        expected.header.idNumber.clear();

        // Loading through a separate connection means the comparison sees what was written to the
        // file.
        Database other = t.folder().openExisting(kTestKey);
        LoanStore fresh(other, clock);
        const std::optional<LoanRecord> loaded = fresh.load(record.header.id);
        QVERIFY(loaded);
        QString diff = differences(*loaded, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));

        LoanRecord changed = *loaded;
        LoanHeader &h = changed.header;
        // A new bill number with an apostrophe; the update must rewrite the lines and attachments
        // under it, as the counts below check.
        h.billId = QStringLiteral("D'201101150008");
        h.clientName = QStringLiteral("赵'六䶮");
        h.linkName = QString();
        h.address = QStringLiteral("宁波");
        h.tel = QStringLiteral("0574-1");
        h.mobile = QStringLiteral("13900000001");
        // Changed contact fields need a new customer row, since the load reads them from the
        // customer.
        h.clientId = addCustomerOf(t.db(), h);
        h.enteredAt = at("2011-01-16 11:12:13");
        h.endDate = at("2011-09-15 17:00:00");
        h.amount = 123456.5;
        h.rateType = RateType::Quarter;
        h.rate = 2.5;
        h.purpose = QString();
        h.clerk = QStringLiteral("张'三");
        // -1 for salespersonId must come back as -1.
        h.salespersonId = -1;
        h.totalDue = 131000.75;
        h.totalRepaid = 21000.25;
        h.finishState = FinishState::Open;
        h.remark = QString();
        h.tieredInterest = false;
        // The second line turns fully repaid. lateInterest becomes an explicit 0 and the daily
        // rate becomes empty, so both a set zero and an emptied value are checked on update.
        AgreementLine &second = changed.schedule.at(1);
        second.state = RepaymentState::Repaid;
        second.amountRepaid = second.amountDue;
        second.principalRepaid = second.principalDue;
        second.interestRepaid = second.interestDue;
        second.lateInterest = 0;
        second.lateInterestRepaid = true;
        second.dailyRate.reset();
        AgreementLine &third = changed.schedule.at(2);
        third.dueDate = at("2011-05-20 09:30:00");
        third.state = RepaymentState::PartlyRepaid;
        third.amountRepaid = 100.5;
        third.principalRepaid = 0.0;
        third.interestRepaid = 100.5;
        third.dailyRate = 0.0333;
        // Instalment 4 is replaced by a new line without an id, so the old row must be deleted and
        // a new one inserted: four lines in all.
        changed.schedule.removeLast();
        AgreementLine added =
            line(4, "2011-09-15 17:00:00", 31728.39, 31728.39, 951.8517, RepaymentState::NotRepaid);
        added.lateInterest = 0.5;
        added.dailyRate = 0.04;
        changed.schedule.append(added);
        // Of the three attachments one is removed and one is added: three rows.
        changed.attachments.remove(1);
        changed.attachments.add({std::nullopt, QStringLiteral("补充 O'Brien.docx"),
                                 QStringLiteral("docx"), QStringLiteral("2011011611121300.docx")});
        // The record keeps the id from the first save, so this save updates rather than inserts.
        store.save(changed);

        const std::optional<LoanRecord> reloaded = fresh.load(record.header.id);
        QVERIFY(reloaded);
        diff = differences(*reloaded, changed);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(t.count(QStringLiteral("TDKYDDetail")), 4);
        // the removed row is deleted, not left behind under the old bill number
        QCOMPARE(t.count(QStringLiteral("TDKFJ")), 3);
    }

    void financingKeepsEveryField()
    {
        TestDatabase t;
        FixedClock clock(at("2013-07-20 12:00:00"));
        FinancingStore store(t.db(), clock);
        FinancingRecord record = everyFieldFinancing();
        // The provider row carries the header's contact and bank fields, which the load reads
        // back.
        record.header.clientId = addProviderOf(t.db(), record.header);
        store.save(record);

        Database other = t.folder().openExisting(kTestKey);
        FinancingStore fresh(other, clock);
        const std::optional<FinancingRecord> loaded = fresh.load(record.header.id);
        QVERIFY(loaded);
        // Unlike the loan, the expected value is the saved record itself: no field is set outside
        // the editor's save.
        QString diff = differences(*loaded, record);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));

        FinancingRecord changed = *loaded;
        FinancingHeader &h = changed.header;
        h.billId = QStringLiteral("R'201301100004");
        h.enteredAt = at("2013-01-11 10:00:00");
        h.startDate = at("2013-01-11 10:00:00");
        h.endDate = at("2013-12-11 23:59:59");
        h.amount = 250000.75;
        h.rateType = RateType::Month;
        h.rate = 1.1;
        h.totalRepaid = 0;
        h.finishState = FinishState::Open;
        h.remark = QString();
        h.clerk = QString();
        // The first line returns to not repaid, and its principal and interest repaid go back to
        // empty while the amount repaid becomes 0.
        AgreementLine &first = changed.schedule.at(0);
        first.dueDate = at("2013-04-11");
        first.state = RepaymentState::NotRepaid;
        first.amountRepaid = 0;
        first.principalRepaid.reset();
        first.interestRepaid.reset();
        // Replacing the last line with two new ones leaves three detail rows.
        changed.schedule.removeLast();
        changed.schedule.append(
            line(2, "2013-08-11 10:00:00", 200000.5, 100000, 2200.0055, RepaymentState::NotRepaid));
        changed.schedule.append(line(3, "2013-12-11 23:59:59", 100000.5, 100000.5, 4400.022,
                                     RepaymentState::NotRepaid));
        // Removing the first attachment and adding one leaves two rows.
        changed.attachments.remove(0);
        changed.attachments.add({std::nullopt, QStringLiteral("回执'.jpg"), QStringLiteral("jpg"),
                                 QStringLiteral("2013011110000000.jpg")});
        store.save(changed);
        // Because the save writes the blank remark back into changed, the comparison with the
        // reloaded record expects " " too.
        QCOMPARE(changed.header.remark, QStringLiteral(" ")); // empty remarks are one blank

        const std::optional<FinancingRecord> reloaded = fresh.load(record.header.id);
        QVERIFY(reloaded);
        diff = differences(*reloaded, changed);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // The three counts come from one line kept and two added, with the removed line deleted
        // rather than left behind.
        QCOMPARE(t.count(QStringLiteral("TRZDetail")), 3);
        QCOMPARE(t.count(QStringLiteral("TDKFJ")), 2);
    }
};

QTEST_GUILESS_MAIN(TestLedgerStore)
#include "tst_ledgerstore.moc"
