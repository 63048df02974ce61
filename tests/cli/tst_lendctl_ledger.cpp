/*
 * Drives the lendctl command-line entry point in-process and checks its ledger behaviour end to
 * end: parties, loans, financing records, repayments, early repayments, rate checks against the
 * loan prime rate, refusals, bad command lines and help text. Each test runs cli::run through the
 * lendctl helper against a fresh temporary data folder and captures the exit status and both
 * output streams as an Outcome. lineText and totalsOf flatten the JSON answers into
 * space-separated strings, so whole schedules compare as string lists. initTestCase builds one
 * reference database into m_bookDir once; the refusal tests copy it in and prove it stays byte for
 * byte the same. Commands are written as single strings and split into arguments by words().
 */
#include "cli/lendctl.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lend;

namespace {

// The captured result of one cli::run call: the exit status plus everything written to the normal
// and error streams.
struct Outcome
{
    // Stays -1 only if the run never assigned a status.
    int status = -1;
    QString out;
    QString err;
};

// Parses the normal output as one JSON object. On bad JSON or a non-object it warns with the raw
// text and returns an empty object, so the caller's comparison fails visibly instead of crashing.
QJsonObject jsonOf(const Outcome &outcome)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(outcome.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qWarning("not one JSON object: %s", qPrintable(outcome.out));
    return doc.object();
}

// Returns the whole file as bytes, or an empty array when the file cannot be opened. Comparing two
// missing files therefore counts as equal.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Null JSON values print as "-". Numbers use up to 17 significant digits in 'g' form, which is
// enough to show any difference between two doubles, while whole amounts such as 6000 print
// without decimals.
QString number(const QJsonValue &value)
{
    return value.isNull() ? QStringLiteral("-") : QString::number(value.toDouble(), 'g', 17);
}

// "SortIdx YDDate BJLift PayBJ PayLX PayTotal GHStu GHTotal GHBJ GHLX", an empty amount as "-".
QString lineText(const QJsonObject &line)
{
    // SortIdx is read as an int and YDDate is kept as text, so a date that carries a time prints
    // as two space-separated parts, as in "2011-07-25 10:30:00".
    QStringList fields{QString::number(line.value(QStringLiteral("SortIdx")).toInt()),
                       line.value(QStringLiteral("YDDate")).toString()};
    // A key missing from the object comes back as undefined, not null, so number() prints 0 for it
    // rather than "-".
    for (const char *key :
         {"BJLift", "PayBJ", "PayLX", "PayTotal", "GHStu", "GHTotal", "GHBJ", "GHLX"})
        fields << number(line.value(QLatin1String(key)));
    return fields.join(u' ');
}

// Produces one lineText string per entry of the record's "lines" array, in array order; a missing
// array gives an empty list.
QStringList linesOf(const QJsonObject &record)
{
    QStringList lines;
    for (const QJsonValue &value : record.value(QStringLiteral("lines")).toArray())
        lines << lineText(value.toObject());
    return lines;
}

// Picks the named figures out of the record's "totals" object in the given order and joins them
// with spaces; a null figure prints as "-".
QString totalsOf(const QJsonObject &record, const QStringList &keys)
{
    const QJsonObject totals = record.value(QStringLiteral("totals")).toObject();
    QStringList values;
    for (const QString &key : keys)
        values << number(totals.value(key));
    return values.join(u' ');
}

// The totals compared for loans and for financing records; the two lists differ only in their
// first key.
const QStringList kLoanTotals{"YingHTotal", "YiHTotal", "DHTotal"};
const QStringList kFinancingTotals{"Total", "YiHTotal", "DHTotal"};

// 6,000 lent on 2011-01-15 for three months at 1 % a month in equal principal parts: the first
// line is 2,000 principal and 60 interest.
const char *const kEqualPrincipalLoan =
    "--now 2011-01-15 loan new --customer 张三 --amount 6000 --start 2011-01-15 --end 2011-04-15 "
    "--rate-type month --rate 1 --plan equal-principal --clerk 老李";

// 100,000 borrowed on 2013-01-10 at 1 % a month, interest paid in advance for three months.
const char *const kAdvanceFinancing =
    "--now 2013-01-10 financing new --provider 王五 --amount 100000 --start 2013-01-10 "
    "--end 2013-02-10 --rate-type month --rate 1 --plan fin-periodic-interest-advance --count 3";

// Splits a command line on spaces, dropping empty pieces, so an argument can hold a space only
// when the 'T' replacement below puts one there.
QStringList words(const QString &line)
{
    // "--now" takes a date and time in one word here; the tests write the time with a 'T'.
    QStringList list = line.split(u' ', Qt::SkipEmptyParts);
    // Every uppercase 'T' in any word is replaced, so "2011-01-16T08:00:00" becomes the single
    // argument "2011-01-16 08:00:00". Test arguments must otherwise avoid that letter.
    for (QString &word : list)
        word.replace(u'T', u' ');
    return list;
}

} // namespace

// Each test function gets its own data folder through init(), so the only state shared between
// tests is the reference book built in initTestCase.
class TestLendctlLedger : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // A plain member, so it lives for the whole run and is not replaced by init() the way m_dir
    // is.
    QTemporaryDir m_bookDir; // a book with both parties, one loan and one financing record

    // The data folder passed to every command as --dir. It lies inside the current temporary
    // directory, and the test itself makes it only in refusalsChangeNothing.
    QString folder() const { return m_dir->filePath(QStringLiteral("program")); }
    // Where the program keeps its database inside the data folder; the tests copy it to and from
    // bookFile().
    QString databaseFile() const { return folder() + QStringLiteral("/DB/ZYDB.dat"); }
    QString bookFile() const { return m_bookDir.filePath(QStringLiteral("ZYDB.dat")); }

    // Runs cli::run inside this process with "--dir folder()" placed before the given arguments,
    // writing into QTextStreams over the Outcome strings.
    Outcome lendctl(const QStringList &args)
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        // The Environment is rebuilt on each call from the LEND_PROGRAM_DIR build macro.
        const cli::Environment environment{QStringLiteral(LEND_PROGRAM_DIR)};
        outcome.status = cli::run(QStringList{"--dir", folder()} + args, out, err, environment);
        return outcome;
    }
    // The byte literals in this file hold UTF-8 Chinese text, so they are decoded as UTF-8 before
    // splitting.
    Outcome lendctl(const char *line) { return lendctl(words(QString::fromUtf8(line))); }

    // Runs a command that must succeed and returns its JSON answer.
    QJsonObject json(const QString &line)
    {
        // "--format json" is appended last, after the command and all of its options.
        const Outcome outcome = lendctl(words(line) << "--format"
                                                    << "json");
        // A failure is only reported as a warning with the full output. The returned object is
        // then whatever jsonOf makes of that output, often a refusal or an empty object, so the
        // caller's QCOMPARE shows the mismatch.
        if (outcome.status != 0)
            qWarning("%s: status %d: %s%s", qPrintable(line), outcome.status,
                     qPrintable(outcome.out), qPrintable(outcome.err));
        return jsonOf(outcome);
    }

    // A new data folder made by "lendctl init".
    void newBook()
    {
        // A QCOMPARE failure here returns from this helper only; the test is already marked
        // failed, but the caller keeps running.
        const Outcome made = lendctl("init");
        QCOMPARE(made.err, QString());
        QCOMPARE(made.status, 0);
    }

    // Sets up a fresh book with customer 张三 and provider 王五 of class own, the two parties that
    // kEqualPrincipalLoan and kAdvanceFinancing name; most tests start from here.
    void addParties()
    {
        newBook();
        QCOMPARE(lendctl("customer add --name 张三 --mobile 13800138000").status, 0);
        QCOMPARE(lendctl("provider add --name 王五 --class own").status, 0);
    }

private slots:
    // Runs once before any test. It builds the reference book with both parties, loan
    // D201101150001 and financing R201301100001, then copies its database into m_bookDir.
    void initTestCase()
    {
        QVERIFY(m_bookDir.isValid());
        // Called by hand because QTest calls init() before each test function but not before
        // initTestCase, and folder() needs m_dir.
        init();
        addParties();
        json(kEqualPrincipalLoan);
        json(kAdvanceFinancing);
        // QFile::copy does not overwrite an existing file, so this relies on m_bookDir still being
        // empty at this point.
        QVERIFY(QFile::copy(databaseFile(), bookFile()));
    }

    // QTest calls this before every test function, and again before each data row of a data-driven
    // test.
    void init()
    {
        // Replacing the pointer deletes the previous temporary directory together with everything
        // written into it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Points XDG_CONFIG_HOME into the new temporary directory, so each test reads and writes
        // configuration there rather than in the user's own settings.
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
    }

    void customersAndProvidersAreAdded()
    {
        newBook();
        // The Code is made from the name, "ZS" for 张三, and IDs start at 1 in a new book.
        QCOMPARE(jsonOf(lendctl("customer add --name 张三 --mobile 13800138000 --format json")),
                 (QJsonObject{{"ID", 1}, {"Name", "张三"}, {"Code", "ZS"}}));
        const Outcome table = lendctl("customer add --name 李小龙abc");
        QCOMPARE(table.status, 0);
        // The plain-text answer keeps Latin letters as they are after the code letters, so
        // "李小龙abc" gets "LXLabc".
        QVERIFY2(table.out.contains(QStringLiteral("客户简码：LXLabc")), qPrintable(table.out));

        // --class own gives MainType 1.
        QCOMPARE(jsonOf(lendctl("provider add --name 王五 --class own --format json")),
                 (QJsonObject{
                     {"ID", 1}, {"ClientName", "王五"}, {"ClientCode", "WW"}, {"MainType", 1}}));
        // With no --class, MainType is 0; --bank-no is accepted alongside the name.
        QCOMPARE(jsonOf(lendctl("provider add --name 赵六 --bank-no 6222 --format json"))
                     .value(QStringLiteral("MainType")),
                 QJsonValue(0));
        // A name with an apostrophe and a percent sign is a name like any other.
        QCOMPARE(lendctl({"customer", "add", "--name", "O'Brien 100%"}).status, 0);
        // The same name a second time is refused with status 1.
        QCOMPARE(lendctl({"customer", "add", "--name", "O'Brien 100%"}).status, 1);
    }

    // The equal-principal plan splits 6000 into three parts of 2000. Each month's interest is 1 %
    // of the principal still out (60, 40 and 20), giving due totals of 2060, 2040 and 2020. Each
    // due date is the day before a monthly anniversary of 2011-01-15.
    void loanIsCreatedAndShown()
    {
        addParties();
        QCOMPARE(json(kEqualPrincipalLoan), (QJsonObject{{"bill", "D201101150001"}, {"id", 1}}));
        const QJsonObject record = json("loan show D201101150001");
        const QJsonObject header = record.value(QStringLiteral("header")).toObject();
        QCOMPARE(header.value(QStringLiteral("ClientName")).toString(), QStringLiteral("张三"));
        QCOMPARE(header.value(QStringLiteral("OcrDate")).toString(), QStringLiteral("2011-01-15"));
        QCOMPARE(header.value(QStringLiteral("JDStart")).toString(), QStringLiteral("2011-01-15"));
        QCOMPARE(header.value(QStringLiteral("JDEnd")).toString(), QStringLiteral("2011-04-15"));
        QCOMPARE(header.value(QStringLiteral("Total")).toDouble(), 6000.0);
        QCOMPARE(header.value(QStringLiteral("LLType")).toInt(), 1);
        QCOMPARE(header.value(QStringLiteral("YWJB")).toString(), QStringLiteral("老李"));
        QCOMPARE(header.value(QStringLiteral("FinStu")).toInt(), 0);
        // GHStu 0 and GHTotal 0 mark an unpaid line. The repaid principal and repaid interest stay
        // null until something is paid toward them.
        QCOMPARE(linesOf(record), (QStringList{"1 2011-02-14 6000 2000 60 2060 0 0 - -",
                                               "2 2011-03-14 4000 2000 40 2040 0 0 - -",
                                               "3 2011-04-14 2000 2000 20 2020 0 0 - -"}));
        // Due 6120 is 6000 principal plus 120 interest; nothing is repaid yet, so all 6120 is
        // outstanding.
        QCOMPARE(totalsOf(record, kLoanTotals), QStringLiteral("6120 0 6120"));

        const Outcome table = lendctl("loan show D201101150001");
        QCOMPARE(table.status, 0);
        const QStringList rows = table.out.split(u'\n');
        QVERIFY(rows.contains(QStringLiteral("借贷单号：D201101150001")));
        QVERIFY(rows.contains(QStringLiteral("利率类别：月")));
        QVERIFY(rows.contains(QStringLiteral("应还总额：6120.00")));
        const qsizetype titles =
            rows.indexOf(QRegularExpression(QStringLiteral("^还贷期次 .*延期利息归还状态$")));
        // The title row must exist and must not be the first row, because the header lines come
        // before it.
        QVERIFY2(titles > 0, qPrintable(table.out));
        // The first schedule row comes right after the title. Only its first eight space-separated
        // columns are checked, with amounts shown to two decimals.
        QCOMPARE(rows.at(titles + 1).split(u' ', Qt::SkipEmptyParts).mid(0, 8),
                 (QStringList{"第1期", "2011-02-14", "6000.00", "2000.00", "60.00", "2060.00",
                              "未还", "0.00"}));
    }

    // A bill number is a letter, the --now date as yyyyMMdd and a four-digit count. The letter is
    // D for loans and R for financing.
    void billNumbersFollowTheClock()
    {
        addParties();
        const QString loan = QString::fromUtf8(kEqualPrincipalLoan);
        const QString financing = QString::fromUtf8(kAdvanceFinancing);
        QCOMPARE(json(loan).value(QStringLiteral("bill")).toString(),
                 QStringLiteral("D201101150001"));
        QCOMPARE(json(loan).value(QStringLiteral("bill")).toString(),
                 QStringLiteral("D201101150002"));
        // A bill on another day starts its own count at 0001.
        QCOMPARE(json(QString(loan).replace(QStringLiteral("--now 2011-01-15"),
                                            QStringLiteral("--now 2011-01-16T08:00:00")))
                     .value(QStringLiteral("bill"))
                     .toString(),
                 QStringLiteral("D201101160001"));
        // Back on 2011-01-15 the count continues from that day's last bill, so a bill dated
        // another day in between does not reset it.
        QCOMPARE(json(loan).value(QStringLiteral("bill")).toString(),
                 QStringLiteral("D201101150003"));
        // Financing bills are counted separately from loan bills.
        QCOMPARE(json(financing).value(QStringLiteral("bill")).toString(),
                 QStringLiteral("R201301100001"));
        QCOMPARE(json(financing).value(QStringLiteral("bill")).toString(),
                 QStringLiteral("R201301100002"));
    }

    // Payments go to interest first and then to principal. GHStu is 2 for a part-paid line and 1
    // for a fully paid one.
    void repaymentsInPartThenInFull()
    {
        addParties();
        json(kEqualPrincipalLoan);
        // The 30 paid is all interest: GHLX shows 30 and the repaid principal is still null.
        const QJsonObject first = json("loan repay D201101150001 --amount 30");
        QCOMPARE(lineText(first.value(QStringLiteral("line")).toObject()),
                 QStringLiteral("1 2011-02-14 6000 2000 60 2060 2 30 - 30"));
        QCOMPARE(first.value(QStringLiteral("finished")).toBool(), false);
        // The cumulative total is now 80. That covers the 60 of interest, and the remaining 20
        // goes to principal.
        const QJsonObject second = json("loan repay D201101150001 --amount 50");
        QCOMPARE(lineText(second.value(QStringLiteral("line")).toObject()),
                 QStringLiteral("1 2011-02-14 6000 2000 60 2060 2 80 20 60"));
        // Without an amount the rest of the line is repaid in full.
        QCOMPARE(
            lineText(json("loan repay D201101150001").value(QStringLiteral("line")).toObject()),
            QStringLiteral("1 2011-02-14 6000 2000 60 2060 1 2060 2000 60"));
        // The due total exactly is the line in full.
        QCOMPARE(lineText(json("loan repay D201101150001 --amount 2040")
                              .value(QStringLiteral("line"))
                              .toObject()),
                 QStringLiteral("2 2011-03-14 4000 2000 40 2040 1 2040 2000 40"));
        const Outcome last = lendctl("loan repay D201101150001");
        QCOMPARE(last.status, 0);
        QVERIFY2(last.out.startsWith(QStringLiteral("已回款确认：D201101150001\n")),
                 qPrintable(last.out));
        QVERIFY(last.out.endsWith(QStringLiteral("归还状态：已还\n")));

        const QJsonObject record = json("loan show D201101150001");
        QCOMPARE(record.value(QStringLiteral("header"))
                     .toObject()
                     .value(QStringLiteral("FinStu"))
                     .toInt(),
                 1);
        // The totals read due 6120, repaid 6120, outstanding 0.
        QCOMPARE(totalsOf(record, kLoanTotals), QStringLiteral("6120 6120 0"));
        // A finished loan opens read-only.
        QCOMPARE(jsonOf(lendctl("loan repay D201101150001 --format json")),
                 (QJsonObject{{"refused", "单据 D201101150001 已经完成，只能查看，不能再修改！"}}));
    }

    // Two early repayment amounts for the same loan and day: one covers all the principal plus the
    // interest, the other half the principal plus the same interest.
    void earlyRepaymentWorkedExample_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("paidOff");
        // 103000 is 100000 of principal plus 3000 of interest, which pays the loan off.
        QTest::newRow("everything")
            << "103000"
            << "4 2011-07-25 10:30:00 100000 100000 3000 103000 1 103000 100000 3000" << true;
        // 53000 repays 50000 of principal and the full 3000 of interest, leaving 50000 still out.
        QTest::newRow("half the principal")
            << "53000"
            << "4 2011-07-25 10:30:00 100000 50000 3000 53000 1 53000 50000 3000" << false;
    }
    // Monthly interest is 1.5 % of 100000, so 1500 on each of the five lines, with the principal
    // on the last line.
    void earlyRepaymentWorkedExample()
    {
        QFETCH(QString, amount);
        QFETCH(QString, line);
        QFETCH(bool, paidOff);
        addParties();
        // 100,000 at 1.5 % a month, interest monthly, three interest lines repaid up to 2011-06-10.
        json(
            "--now 2011-03-11T09:00:00 loan new --customer 张三 --amount 100000 --start 2011-03-11 "
            "--end 2011-08-10 --rate-type month --rate 1.5 --plan periodic-interest --count 5");
        QCOMPARE(linesOf(json("loan show D201103110001")),
                 (QStringList{"1 2011-04-10 100000 0 1500 1500 0 0 - -",
                              "2 2011-05-10 100000 0 1500 1500 0 0 - -",
                              "3 2011-06-10 100000 0 1500 1500 0 0 - -",
                              "4 2011-07-10 100000 0 1500 1500 0 0 - -",
                              "5 2011-08-10 100000 100000 1500 101500 0 0 - -"}));
        for (int i = 0; i < 3; ++i)
            json("loan repay D201103110001");

        // 45 days after 2011-06-10: 1.5 months, halves to even, 2 months of interest.
        const QJsonObject early =
            json("--now 2011-07-25T10:30:00 loan early D201103110001 --amount " + amount);
        // The early line takes SortIdx 4 and is dated with the full --now time. Its interest is
        // 3000, two months of 1500.
        QCOMPARE(lineText(early.value(QStringLiteral("line")).toObject()), line);
        QCOMPARE(early.value(QStringLiteral("finished")).toBool(), paidOff);
        const QJsonObject record = json("loan show D201103110001");
        QCOMPARE(linesOf(record).size(), 4); // the open lines of July and August are gone
        // The early line is now the record's last line.
        QCOMPARE(linesOf(record).last(), line);
        // FinStu turns 1 only when the early amount cleared all the principal.
        QCOMPARE(record.value(QStringLiteral("header"))
                     .toObject()
                     .value(QStringLiteral("FinStu"))
                     .toInt(),
                 paidOff ? 1 : 0);
    }

    // Interest-in-advance financing with --count 3. RZEnd comes out as 2013-04-10, three months
    // after the start, not the --end that was given, and each interest line falls due at the start
    // of its period.
    void financingWorkedExample()
    {
        addParties();
        QCOMPARE(json(kAdvanceFinancing), (QJsonObject{{"bill", "R201301100001"}, {"id", 1}}));
        QJsonObject record = json("financing show R201301100001");
        QCOMPARE(record.value(QStringLiteral("header"))
                     .toObject()
                     .value(QStringLiteral("RZEnd"))
                     .toString(),
                 QStringLiteral("2013-04-10"));
        // There are three lines of 1000 interest, 1 % of 100000, dated 2013-01-10, 2013-02-10 and
        // 2013-03-10, then a principal-only line on the end date.
        QCOMPARE(linesOf(record), (QStringList{"1 2013-01-10 100000 0 1000 1000 0 0 - -",
                                               "2 2013-02-10 100000 0 1000 1000 0 0 - -",
                                               "3 2013-03-10 100000 0 1000 1000 0 0 - -",
                                               "4 2013-04-10 100000 100000 0 100000 0 0 - -"}));
        // Each pay settles the next open line in full.
        QCOMPARE(
            lineText(json("financing pay R201301100001").value(QStringLiteral("line")).toObject()),
            QStringLiteral("1 2013-01-10 100000 0 1000 1000 1 1000 0 1000"));
        QCOMPARE(
            lineText(json("financing pay R201301100001").value(QStringLiteral("line")).toObject()),
            QStringLiteral("2 2013-02-10 100000 0 1000 1000 1 1000 0 1000"));

        // From 2013-02-10, 43 days are one month: 1,000, less the 1,000 paid in advance: L = 0.
        const QJsonObject early =
            json("--now 2013-03-25T11:00:00 financing early R201301100001 --amount 100000");
        QCOMPARE(lineText(early.value(QStringLiteral("line")).toObject()),
                 QStringLiteral("3 2013-03-25 11:00:00 100000 100000 0 100000 1 100000 100000 0"));
        QCOMPARE(early.value(QStringLiteral("finished")).toBool(), true);
        record = json("financing show R201301100001");
        QCOMPARE(linesOf(record).size(), 3);
        QCOMPARE(record.value(QStringLiteral("header"))
                     .toObject()
                     .value(QStringLiteral("FinStu"))
                     .toInt(),
                 1);
        QCOMPARE(totalsOf(record, kFinancingTotals), QStringLiteral("100000 100000 0"));
        // A finished financing record refuses further payment the same way a finished loan does,
        // with the message under the JSON "refused" key.
        QCOMPARE(jsonOf(lendctl("financing pay R201301100001 --format json")),
                 (QJsonObject{{"refused", "单据 R201301100001 已经完成，只能查看，不能再修改！"}}));
    }

    // The three figures of the legal rate check, in percent a year.
    void rateFiguresOfLoansAndFinancing()
    {
        addParties();
        json(kEqualPrincipalLoan);
        const QJsonObject old = json("loan show D201101150001");
        // 1 % a month reads as 12 % a year.
        QCOMPARE(old.value(QStringLiteral("annualRate")).toDouble(), 12.0);
        QCOMPARE(old.value(QStringLiteral("legalCap")).toDouble(), 24.0); // lent before 2020-08-20
        // Only a lower bound is checked for the effective rate here.
        QVERIFY(old.value(QStringLiteral("effectiveAnnualRate")).toDouble() > 12.0);
        QCOMPARE(old.value(QStringLiteral("aboveCap")).toBool(), false);

        // All interest taken at the start: 88,000 handed over, 100,000 back a year later.
        json("--now 2024-10-21 loan new --customer 张三 --amount 100000 --start 2024-10-21 "
             "--end 2025-10-21 --rate-type month --rate 1 --plan interest-first");
        // 12 months at 1 % of 100000 is 12000 of interest taken up front, so the effective rate is
        // 12000 / 88000 = 13.6364 %.
        const QJsonObject above = json("loan show D202410210001");
        QCOMPARE(
            QString::number(above.value(QStringLiteral("effectiveAnnualRate")).toDouble(), 'f', 4),
            QStringLiteral("13.6364"));
        // 12.4 is four times the 3.10 % LPR recorded for 2024-10-21, the rate that the LPR refusal
        // row below expects.
        QCOMPARE(above.value(QStringLiteral("legalCap")).toDouble(), 12.4);
        QCOMPARE(above.value(QStringLiteral("aboveCap")).toBool(), true);
        // 12.4 % of the 88000 handed over is 10912; the 12000 of interest less 10912 leaves 1088
        // above the cap.
        QCOMPARE(
            QString::number(above.value(QStringLiteral("interestAboveCap")).toDouble(), 'f', 2),
            QStringLiteral("1088.00"));
        const Outcome table = lendctl("loan show D202410210001");
        QVERIFY2(table.out.endsWith(
                     QStringLiteral("实际年化利率 13.64% 超过法定保护上限 12.40%，约 1088.00 "
                                    "元利息超出上限，超出部分不受法律保护。\n")),
                 qPrintable(table.out));

        // Financing records get the rate figures but no legal cap check, so legalCap is absent
        // from their answer.
        json(kAdvanceFinancing);
        const QJsonObject financing = json("financing show R201301100001");
        QCOMPARE(financing.value(QStringLiteral("annualRate")).toDouble(), 12.0);
        QVERIFY(financing.value(QStringLiteral("effectiveAnnualRate")).toDouble() > 12.0);
        QVERIFY(!financing.contains(QStringLiteral("legalCap")));
    }

    // The LPR history has 13 entries, ending at 3.0 % on 2025-05-20. Adding a newer entry changes
    // the cap of a loan whose contract day falls after it.
    void lprHistoryListedAndExtended()
    {
        addParties();
        const Outcome listed = lendctl(QStringList{"lpr", "list", "--format", "json"});
        QCOMPARE(listed.status, 0);
        const QJsonArray rows = QJsonDocument::fromJson(listed.out.toUtf8()).array();
        QCOMPARE(rows.size(), 13);
        QCOMPARE(rows.last().toObject(),
                 (QJsonObject{{"LPRDate", "2025-05-20"}, {"LPRRate", 3.0}}));

        json("--now 2025-06-25 loan new --customer 张三 --amount 100000 --start 2025-06-25 "
             "--end 2026-06-25 --rate-type month --rate 1 --plan lump-sum");
        // Under a cap of 4 x 3.0 = 12 %, the loan's 12 % is not above the cap.
        QCOMPARE(json("loan show D202506250001").value(QStringLiteral("aboveCap")).toBool(), false);
        QCOMPARE(json("--now 2025-06-30 lpr add --date 2025-06-20 --rate 2.9"),
                 (QJsonObject{{"LPRDate", "2025-06-20"}, {"LPRRate", 2.9}}));
        // The loan's contract day now falls under 4 x 2.9 = 11.6 %, below its 12 %.
        const QJsonObject after = json("loan show D202506250001");
        QCOMPARE(after.value(QStringLiteral("legalCap")).toDouble(), 11.6);
        QCOMPARE(after.value(QStringLiteral("aboveCap")).toBool(), true);
        // A second LPR for the same day is refused with status 1, and the message quotes the rate
        // already stored.
        const Outcome again = lendctl("--now 2025-06-30 lpr add --date 2025-06-20 --rate 2.8");
        QCOMPARE(again.status, 1);
        QCOMPARE(again.out, QStringLiteral("2025-06-20 已有一年期LPR：2.90%！\n"));
    }

    // After a partial early repayment the loan list flags the principal left, and "loan plan"
    // schedules it with the plan buttons' operation.
    void principalLeftIsScheduledByAPlan()
    {
        // This is the same 100000 loan as in the early repayment example. The 53000 early
        // repayment clears half the principal and leaves 50000 with no lines scheduled.
        addParties();
        json("--now 2011-03-11 loan new --customer 张三 --amount 100000 --start 2011-03-11 "
             "--end 2011-08-10 --rate-type month --rate 1.5 --plan periodic-interest --count 5");
        for (int i = 0; i < 3; ++i)
            json("loan repay D201103110001");
        json("--now 2011-07-25T10:30:00 loan early D201103110001 --amount 53000");
        // Reads Unscheduled from the first loan in the list; the book holds only this one loan.
        const auto flagged = [this] {
            const Outcome list = lendctl(QStringList{"loans", "--format", "json"});
            return QJsonDocument::fromJson(list.out.toUtf8())
                .array()
                .first()
                .toObject()
                .value(QStringLiteral("Unscheduled"))
                .toInt();
        };
        // The flag is 1 while principal is out without a schedule.
        QCOMPARE(flagged(), 1);
        const QJsonObject planned =
            json("--now 2011-07-26 loan plan D201103110001 --plan periodic-interest --count 2");
        // The new lines continue SortIdx after 4 with 1.5 % of 50000 = 750 a month and the
        // principal on the last line. They fall due the day before each monthly anniversary of
        // 2011-07-25.
        QCOMPARE(linesOf(planned).mid(3),
                 (QStringList{"4 2011-07-25 10:30:00 100000 50000 3000 53000 1 53000 50000 3000",
                              "5 2011-08-24 50000 0 750 750 0 0 - -",
                              "6 2011-09-24 50000 50000 750 50750 0 0 - -"}));
        // The flag drops to 0 once the plan covers the principal left.
        QCOMPARE(flagged(), 0);
        // The plan's answer matches a later show exactly.
        QCOMPARE(json("loan show D201103110001"), planned);
    }

    // Each row is a command that must be refused against the reference book; the existing bills
    // named, D201101150001 and R201301100001, come from that book.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer of a used name") << "customer add --name 张三"
                                                 << "同名的顾客已经存在，请做一定的区分！";
        QTest::newRow("provider of a used name") << "provider add --name 王五 --class outside"
                                                 << "同名的拆借人已经存在，请做一定的区分！";
        QTest::newRow("loan for an unknown customer")
            << QString::fromUtf8(kEqualPrincipalLoan)
                   .replace(QStringLiteral("张三"), QStringLiteral("李四"))
            << "找不到客户：李四";
        QTest::newRow("loan plan refused")
            << "--now 2011-01-15 loan new --customer 张三 --amount 1000 --start 2011-01-15 --end 2011-02-04 "
               "--rate-type month --rate 1 --plan lump-sum"
            << "借贷周期小于1月，请使用日利率！";
        QTest::newRow("loan plan with no instalment")
            << "--now 2011-01-15 loan new --customer 张三 --amount 1000 --start 2011-01-15 --end 2011-01-25 "
               "--rate-type month --rate 1 --plan equal-principal"
            << "分期数为0，不能生成还款约定！";
        QTest::newRow("repayment above the due total")
            << "loan repay D201101150001 --amount 2060.01"
            << "如果需要多还款，请点[提前还贷]按钮！";
        QTest::newRow("repayment of nothing") << "loan repay D201101150001 --amount 0"
                                              << "请输入实际归还金额！";
        QTest::newRow("unknown loan") << "loan show D201101159999"
                                      << "找不到借贷单号：D201101159999";
        // The 6060.00 in the message is the 6000 principal plus the 60 interest then due; one cent
        // more is refused.
        QTest::newRow("early repayment above interest and principal")
            << "--now 2011-02-20T09:00:00 loan early D201101150001 --amount 6060.01"
            << "提前归还的金额不能大于当前未结算利息与本金之和：6060.00 元！";
        QTest::newRow("early payment of nan") << "financing early R201301100001 --amount nan"
                                              << "输入的金额不正确！";
        QTest::newRow("early payment of inf") << "financing early R201301100001 --amount inf"
                                              << "输入的金额不正确！";
        // 1e400 overflows a double.
        QTest::newRow("early payment beyond a double")
            << "financing early R201301100001 --amount 1e400"
            << "输入的金额不正确！";
        QTest::newRow("plan of an unknown loan") << "loan plan D201101159999 --plan lump-sum"
                                                 << "找不到借贷单号：D201101159999";
        QTest::newRow("lpr for a day that has one") << "lpr add --date 2024-10-21 --rate 3"
                                                    << "2024-10-21 已有一年期LPR：3.10%！";
        // 59.99 is below the 60 of interest due on that day.
        QTest::newRow("early repayment below the interest")
            << "--now 2011-02-20T09:00:00 loan early D201101150001 --amount 59.99"
            << "提前归还的金额至少需要大于当前应归还利息！";
        QTest::newRow("financing for an unknown provider")
            << QString::fromUtf8(kAdvanceFinancing)
                   .replace(QStringLiteral("王五"), QStringLiteral("钱七"))
            << "找不到拆借人：钱七";
        QTest::newRow("financing plan refused")
            << "--now 2013-01-10 financing new --provider 王五 --amount 1000 --start 2013-01-10 "
               "--end 2013-07-29 --rate-type year --rate 10 --plan fin-lump-sum"
            << "借贷周期小于1年，请使用日/月/季利率！";
        QTest::newRow("early payment not a number") << "financing early R201301100001 --amount 1万"
                                                    << "输入的金额不正确！";
        QTest::newRow("unknown financing") << "financing pay R201301109999"
                                           << "找不到融资单号：R201301109999";
    }
    // Runs each command twice, once for JSON and once for text, against a fresh copy of the
    // reference book. Both runs must refuse with the same message.
    void refusalsChangeNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        // A fresh temporary directory has no data folder yet. "init" is skipped so that the
        // database is exactly the reference book.
        QVERIFY(QDir().mkpath(folder() + QStringLiteral("/DB")));
        QVERIFY(QFile::copy(bookFile(), databaseFile()));

        // A refusal exits with status 1 and writes nothing to the error stream.
        const Outcome refused = lendctl(words(command) << "--format"
                                                       << "json");
        QCOMPARE(refused.err, QString());
        QCOMPARE(refused.status, 1);
        QCOMPARE(jsonOf(refused), (QJsonObject{{"refused", message}}));
        // For people, the refusal is the message alone, on one line of the normal stream.
        const Outcome forPeople = lendctl(words(command));
        QCOMPARE(forPeople.status, 1);
        QCOMPARE(forPeople.out, message + u'\n');
        // Not a byte of the book was written.
        QCOMPARE(contents(databaseFile()), contents(bookFile()));
    }

    // Each row pairs a malformed command with the text that the error output must name. No init is
    // run, and a missing database gives status 1 rather than 2, so these are rejected before any
    // bill is looked up; bills such as D1 need not exist.
    void badCommandLines_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("named");
        QTest::newRow("group without subcommand") << "loan"
                                                  << "new, show, repay, early";
        QTest::newRow("unknown subcommand") << "financing frob"
                                            << "financing frob";
        QTest::newRow("show without bill") << "loan show"
                                           << "BILL";
        QTest::newRow("negative repayment") << "loan repay D1 --amount -5"
                                            << "--amount";
        QTest::newRow("financing plan for a loan")
            << "loan new --customer 张三 --amount 1 --start 2011-01-15 --end 2011-04-15 --rate-type month "
               "--rate 1 --plan fin-lump-sum"
            << "fin-lump-sum";
        QTest::newRow("loan plan for financing")
            << "financing new --provider 王五 --amount 1 --start 2011-01-15 --end 2011-04-15 --rate-type month "
               "--rate 1 --plan lump-sum"
            << "lump-sum";
        QTest::newRow("unknown provider class") << "provider add --name 王五 --class borrowed"
                                                << "borrowed";
        QTest::newRow("csv of a record") << "loan show D1 --format csv"
                                         << "csv";
        QTest::newRow("early repayment beyond a double") << "loan early D1 --amount 1e400"
                                                         << "--amount";
        // Amounts above the input limit are rejected while parsing, and the limit appears in the
        // message: 999999999.99 for loans and 99999999.99 for financing.
        QTest::newRow("loan amount beyond its box")
            << "loan new --customer 张三 --amount 1000000000 --start 2011-01-15 --end 2011-04-15 "
               "--rate-type month --rate 1 --plan lump-sum"
            << "999999999.99";
        QTest::newRow("financing amount beyond its box")
            << "financing new --provider 王五 --amount 100000000 --start 2011-01-15 "
               "--end 2011-04-15 --rate-type month --rate 1 --plan fin-lump-sum"
            << "99999999.99";
        QTest::newRow("repayment of nan") << "loan repay D1 --amount nan"
                                          << "--amount";
        QTest::newRow("plan without a plan") << "loan plan D1"
                                             << "--plan";
    }
    // A malformed command line exits with status 2 and writes nothing to the normal stream.
    void badCommandLines()
    {
        QFETCH(QString, command);
        QFETCH(QString, named);
        const Outcome outcome = lendctl(words(command));
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.out, QString());
        QVERIFY2(outcome.err.contains(named), qPrintable(outcome.err));
    }

    // No init is run here, so the data folder has no database.
    void missingDatabaseIsReported()
    {
        const Outcome outcome = lendctl("loan show D201101150001");
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.err.contains(QStringLiteral("找不到数据库")), qPrintable(outcome.err));
        // Looking up a bill does not create a database file as a side effect.
        QVERIFY(!QFile::exists(databaseFile())); // nothing is created
    }

    // Each row pairs a help request, made through "help" or "--help", with the texts that the
    // output must contain.
    void help_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("mentioned");
        QTest::newRow("help") << "help"
                              << QStringList{"customer add",   "provider add",   "loan new",
                                             "loan show",      "loan repay",     "loan early",
                                             "financing new",  "financing show", "financing pay",
                                             "financing early"};
        QTest::newRow("help loan")
            << "help loan" << QStringList{"loan new", "loan show", "loan repay", "loan early"};
        QTest::newRow("loan --help") << "loan --help" << QStringList{"loan repay"};
        QTest::newRow("help loan repay")
            << "help loan repay" << QStringList{"lendctl loan repay BILL", "--amount", "--now"};
        QTest::newRow("loan new --help")
            << "loan new --help" << QStringList{"--customer", "periodic-interest", "--clerk"};
        QTest::newRow("help financing new")
            << "help financing new" << QStringList{"--provider", "fin-periodic-interest-advance"};
        QTest::newRow("help provider add") << "help provider add" << QStringList{"own", "outside"};
    }
    // Help prints to the normal stream with status 0 and no error text, and it needs no database.
    void help()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, mentioned);
        const Outcome outcome = lendctl(words(command));
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.status, 0);
        for (const QString &text : mentioned)
            QVERIFY2(outcome.out.contains(text), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestLendctlLedger)
#include "tst_lendctl_ledger.moc"
