/*
 * Drives the lendctl command-line entry point in-process against a small lending book and checks
 * its list filters, due lists, reports, calendar, reminders, overdue-interest run, deletion,
 * backup, restore and clearing commands. initTestCase builds one template program folder: lendctl
 * init, then addBook writes customers, loans and financings through the ledger stores under a
 * fixed clock. init copies that folder's DB files into a fresh temporary directory before each
 * test, so every test can change the book freely. Each call goes through lendctl(), which pins the
 * data folder and the current time, and most checks read the JSON output.
 */
#include "cli/lendctl.h"
#include "core/common/appsettings.h"
#include "core/ledger/financingplans.h"
#include "core/ledger/loanplans.h"
#include "core/services/ziparchive.h"
#include "core/store/datafolder.h"
#include "core/store/ledgerstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lend;

namespace {

// What one cli::run call returned: its exit status and everything it wrote to the output and error
// streams.
struct Outcome
{
    // Stays -1 only if cli::run is never reached, so a missing run cannot pass for success (0),
    // failure (1) or a usage error (2).
    int status = -1;
    QString out;
    QString err;
};

const char *const kNow = "2024-05-11 09:30:00";

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failing QVERIFY or QCOMPARE here returns from this helper only, but the failure is still
    // recorded against the running test.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every file of a folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> filesOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Hidden files are included, so a restore that leaves a dot-file behind in DB/ still makes the
    // before and after maps differ.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(name, contents(dir.filePath(name)));
    return files;
}

QJsonDocument jsonOf(const Outcome &outcome)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(outcome.out.toUtf8(), &error);
    // The null document is still returned. Its array() and object() are empty, so bad output shows
    // up as a failed comparison in the caller, with this warning to explain it.
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", qPrintable(outcome.out));
    return doc;
}

// A row without a BillID contributes an empty string, which makes the comparison fail instead of
// hiding the row.
QStringList billsOf(const QJsonArray &rows)
{
    QStringList bills;
    for (const QJsonValue &row : rows)
        bills << row[QStringLiteral("BillID")].toString();
    return bills;
}

// One loan as addBook enters it. start and end are ISO strings parsed at insert time, and end is
// replaced by whatever end date applyLoanPlan derives from the schedule.
struct LoanTerms
{
    QString billId;
    QString customer;
    LoanPlan plan;
    double amount;
    const char *start;
    const char *end;
    int rateType;
    double rate;
};

// The book of every test, as of 2024-05-11: Zhang's instalments of February to April are
// overdue, OBrien's one falls on 20 May, the others in June and July. Li Si has no loan.
// Zhang's loan was entered in January, the others today; D005 is marked settled.
const QList<LoanTerms> kLoans{
    {"D001", "张三", LoanPlan::EqualPrincipal, 3000, "2024-01-15", "2024-04-15", 1, 1},
    {"D002", "O'Brien", LoanPlan::LumpSum, 10000, "2024-05-01", "2024-06-01", 1, 1},
    {"D003", "OBrien", LoanPlan::LumpSum, 5000, "2024-04-01", "2024-05-20", 0, 0.05},
    {"D004", "A%B", LoanPlan::LumpSum, 1000, "2024-05-01", "2024-06-15", 0, 0.05},
    {"D005", "AxB", LoanPlan::LumpSum, 1000, "2024-05-01", "2024-07-01", 1, 1},
};

// Customer name and code pairs. "O'Brien" has code OB and "OBrien" has OBX, so "--customer OB" can
// reach D002 only through the code and D003 through its name. 李四 gets no loan and gives the
// reports an empty customer row.
const QList<QPair<QString, QString>> kCustomers{
    {"张三", "ZS"}, {"O'Brien", "OB"}, {"OBrien", "OBX"},
    {"A%B", "AB1"}, {"AxB", "AXB"},    {"李四", "LS"},
};

// Money the business borrowed: from its own fund (class "自有") and from an outside lender.
struct FinancingTerms
{
    QString billId;
    QString provider;
    int mainType;
    double amount;
};
// R001 has MainType 1 and R002 has MainType 0. The class filter test expects R001 under "own" and
// R002 under "outside".
const QList<FinancingTerms> kFinancings{
    {"R001", "钱庄", 1, 50000},
    {"R002", "O'Neil", 0, 20000},
};

} // namespace

// QTest fixture. Each private slot is a test; the *_data slots feed the tests of the same name row
// by row.
class TestLendctlLists : public QObject
{
    Q_OBJECT

    QTemporaryDir m_template;
    // Replaced in init before every test. Destroying the previous QTemporaryDir removes the last
    // test's copy of the book.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The program folder passed to lendctl as --dir. It points at the template during
    // initTestCase, at the per-test copy afterwards, and at a folder that does not exist in
    // missingDatabaseFails.
    QString m_folder;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString dbFolder() const { return m_folder + QStringLiteral("/DB"); }

    // Runs the CLI with --dir and --now placed ahead of the test's own arguments. Every command
    // therefore reads the per-test folder and sees kNow as the current time, which is what the
    // date arithmetic in the tests depends on.
    Outcome lendctl(const QStringList &args)
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        const cli::Environment environment{QStringLiteral(LEND_PROGRAM_DIR)};
        outcome.status =
            cli::run(QStringList{"--dir", m_folder, "--now", kNow} + args, out, err, environment);
        return outcome;
    }

    // Adds --format json and parses the output as a JSON array. A failing status only produces a
    // warning; the resulting empty array then fails the caller's comparison.
    QJsonArray jsonRows(const QStringList &args)
    {
        const Outcome outcome = lendctl(args + QStringList{"--format", "json"});
        if (outcome.status != 0)
            qWarning("%s", qPrintable(outcome.err + outcome.out));
        return jsonOf(outcome).array();
    }

    // Opens the existing database of the current program folder with the application's key. It is
    // only meaningful after lendctl init has created it.
    Database book() const { return DataFolder(m_folder).openExisting(AppSettings::databaseKey()); }

    void exec(const QString &sql)
    {
        Database db = book();
        db.prepare(sql).exec();
    }

    // Reads the first column of the first row as a real, or -1 when the query yields no row.
    // Counts and sums are compared as doubles for that reason.
    double number(const QString &sql)
    {
        Database db = book();
        Statement st = db.prepare(sql);
        return st.step() ? st.real(0) : -1;
    }

    // Fills the template book. Customers go in by SQL, loans and financings through their stores,
    // so schedules and totals are computed by the same ledger code the CLI reads.
    void addBook()
    {
        Database db = book();
        QHash<QString, qint64> ids;
        for (const auto &[name, code] : kCustomers) {
            db.prepare(QStringLiteral("INSERT INTO TBuy (Name, Code, Mobile) VALUES (?, ?, ?)"))
                .bind(1, name)
                .bind(2, code)
                .bind(3, QStringLiteral("13800000000"))
                .exec();
            // The generated row id is keyed by customer name, so each loan can find its client. A
            // name missing from kCustomers would yield id 0.
            ids.insert(name, db.lastInsertId());
        }
        // Saving through stores built on this clock stamps records with kNow, matching the time
        // every lendctl call is given.
        const FixedClock clock(*DateTime::parseIso(QString::fromLatin1(kNow)));
        LoanStore store(db, clock);
        for (const LoanTerms &terms : kLoans) {
            LoanRecord loan = store.newRecord();
            loan.header.billId = terms.billId;
            loan.header.clientId = ids.value(terms.customer);
            loan.header.startDate = *DateTime::parseIso(QString::fromLatin1(terms.start));
            loan.header.endDate = *DateTime::parseIso(QString::fromLatin1(terms.end));
            loan.header.amount = terms.amount;
            loan.header.rateType = rateTypeFromCode(terms.rateType);
            loan.header.rate = terms.rate;
            // The plan fills loan.schedule from the header's terms and returns the real end date,
            // which overrides the one parsed from terms.end.
            loan.header.endDate = applyLoanPlan(terms.plan, loan.header.terms(), loan.schedule);
            // totalDue is the sum of all scheduled amounts. For D001 that is 3000 principal plus
            // interest 30 + 20 + 10, which is 3060.
            for (const AgreementLine &line : loan.schedule.lines())
                loan.header.totalDue += line.amountDue;
            store.save(loan);
        }
        // Direct column edits the stores are not used for: D001 gets a January entry time for the
        // entry-date filters, D004 gets a clerk containing an apostrophe, and D005 gets FinStu =
        // 1, which the tests expect to list as settled.
        db.execScript(QStringLiteral(
            "UPDATE TDKMain SET OcrDate = '2024-01-15 10:00:00' WHERE BillID = 'D001';"
            "UPDATE TDKMain SET YWJB = 'O''Wu' WHERE BillID = 'D004';"
            "UPDATE TDKMain SET FinStu = 1 WHERE BillID = 'D005';"));
        FinancingStore financings(db, clock);
        for (const FinancingTerms &terms : kFinancings) {
            db.prepare(QStringLiteral("INSERT INTO TProvider (ClientName, ClientCode, MainType) "
                                      "VALUES (?, ?, ?)"))
                .bind(1, terms.provider)
                .bind(2, terms.provider.left(2).toUpper())
                .bind(3, terms.mainType)
                .exec();
            FinancingRecord record = financings.newRecord();
            record.header.billId = terms.billId;
            record.header.clientId = db.lastInsertId();
            // Both financings share the same dates, monthly rate and lump-sum plan, so both end
            // with one payment on the plan's end date, as dueListIncludeOlder expects.
            record.header.startDate = DateTime(*Date::fromYmd(2024, 1, 1));
            record.header.endDate = DateTime(*Date::fromYmd(2024, 7, 1));
            record.header.amount = terms.amount;
            record.header.rateType = RateType::Month;
            record.header.rate = 0.8;
            record.header.endDate =
                applyFinancingPlan(FinancingPlan::LumpSum, record.header.terms(), record.schedule);
            financings.save(record);
        }
    }

private slots:
    // The book is made once; every test works on a copy of its program folder.
    void initTestCase()
    {
        QVERIFY(m_template.isValid());
        // Points the settings location used on Linux at the template directory, so nothing the CLI
        // writes to its settings lands in the real user's configuration.
        qputenv("XDG_CONFIG_HOME", m_template.filePath(QStringLiteral("config")).toUtf8());
        m_folder = m_template.filePath(QStringLiteral("program"));
        // init must succeed first: addBook opens the database that init created and does not
        // create one itself.
        QCOMPARE(lendctl({"init"}).status, 0);
        addBook();
    }

    void init()
    {
        // A new directory per test, holding its own program folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QString source = m_template.filePath(QStringLiteral("program/DB"));
        m_folder = path(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(dbFolder()));
        // Only files are copied, not subfolders, so each test starts with DB/ alone. The backup
        // and restore tests rely on Bak/ not existing yet.
        for (const QString &name : QDir(source).entryList(QDir::Files))
            QVERIFY(QFile::copy(source + u'/' + name, dbFolder() + u'/' + name));
    }

    void loanListFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("bills");
        QTest::newRow("apostrophe matched literally") << "--customer O'B" << QStringList{"D002"};
        // D002 matches through its code OB and D003 through its name OBrien (or code OBX). The
        // expected lists are in descending bill order.
        QTest::newRow("name or pinyin code") << "--customer OB" << QStringList{"D003", "D002"};
        QTest::newRow("percent sign matched literally") << "--customer A%B" << QStringList{"D004"};
        // If the underscore were a wildcard it would match the name A%B of D004, so the empty
        // result shows it is taken literally.
        QTest::newRow("underscore matched literally") << "--customer A_B" << QStringList{};
        QTest::newRow("code in lower case") << "--customer zs" << QStringList{"D001"};
        QTest::newRow("customer without loans") << "--customer 李四" << QStringList{};
        // D005 is settled: only "--status settled" and "all" list it.
        QTest::newRow("part of the bill number")
            << "--bill 00" << QStringList{"D004", "D003", "D002", "D001"};
        // The leading apostrophe is part of the search text and matches D004's clerk O'Wu.
        QTest::newRow("clerk") << "--clerk 'Wu" << QStringList{"D004"};
        QTest::newRow("entered in January")
            << "--entered-from 2024-01-01 --entered-to 2024-01-31" << QStringList{"D001"};
        // The test expects D002 to D004 to count as entered on kNow, when addBook saved them.
        // D001's edited January time keeps it out.
        QTest::newRow("entered from May on, to today")
            << "--entered-from 2024-05-01" << QStringList{"D004", "D003", "D002"};
        QTest::newRow("settled") << "--status settled" << QStringList{"D005"};
        QTest::newRow("all") << "--status all"
                             << QStringList{"D005", "D004", "D003", "D002", "D001"};
    }
    void loanListFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, bills);
        const Outcome outcome =
            lendctl(QStringList{"loans"} + filter.split(u' ') + QStringList{"--format", "json"});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.status, 0);
        // A non-empty error stream fails the test even when the status is 0.
        QCOMPARE(billsOf(jsonOf(outcome).array()), bills);
    }

    void financingListFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("bills");
        QTest::newRow("every class") << "" << QStringList{"R002", "R001"};
        QTest::newRow("own funds") << "--class own" << QStringList{"R001"};
        QTest::newRow("outside lenders") << "--class outside" << QStringList{"R002"};
        QTest::newRow("apostrophe matched literally") << "--provider O'N" << QStringList{"R002"};
        QTest::newRow("settled") << "--status settled" << QStringList{};
    }
    void financingListFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, bills);
        QCOMPARE(
            billsOf(jsonRows(QStringList{"financings"} + filter.split(u' ', Qt::SkipEmptyParts))),
            bills);
    }

    void loanListColumnsAndFooter()
    {
        const QJsonArray rows = jsonRows({"loans", "--bill", "D001"});
        QCOMPARE(rows.size(), 1);
        const QJsonObject zhang = rows.at(0).toObject();
        QCOMPARE(zhang["ClientName"].toString(), QStringLiteral("张三"));
        QCOMPARE(zhang["LLType"].toInt(), 1);
        QCOMPARE(zhang["Total"].toDouble(), 3000.0);
        // The earliest open instalment: the first of three equal principal parts with a
        // month's interest on 3000 at 1 %.
        QCOMPARE(zhang["YDDate"].toString(), QStringLiteral("2024-02-14"));
        // One third of 3000 is 1000 principal, plus 3000 × 1 % = 30 interest, which gives 1030.
        QCOMPARE(zhang["PayTotal"].toDouble(), 1030.0);

        const Outcome table = lendctl({"loans", "--status", "all"});
        QCOMPARE(table.status, 0);
        const QStringList lines = table.out.split(u'\n', Qt::SkipEmptyParts);
        // The header line, one line per loan (all five, since the status is all) and the footer
        // line, which gives 7.
        QCOMPARE(lines.size(), 1 + kLoans.size() + 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("借贷单号")));
        QVERIFY2(lines.first().contains(QStringLiteral("最近应还|约定日期")),
                 qPrintable(lines.first()));
        // The first data row shows its rate with four decimals.
        QVERIFY2(lines.at(1).contains(QStringLiteral("1.0000")), qPrintable(lines.at(1)));
        // The footer counts the loans and adds up the amounts lent: 20,000.
        QVERIFY(lines.last().startsWith(QStringLiteral("合计")));
        QVERIFY2(lines.last().contains(QStringLiteral("5条")), qPrintable(lines.last()));
        QVERIFY2(lines.last().contains(QStringLiteral("20000.00")), qPrintable(lines.last()));
    }

    void needsAttentionUsesTheLeadTime_data()
    {
        QTest::addColumn<int>("hintDays");
        QTest::addColumn<QStringList>("bills");
        // Before 11 May + 9 days: Zhang's overdue lines only; + 10 days reaches 20 May.
        QTest::newRow("nine days") << 9 << QStringList{"D001"};
        // Nine days from kNow stops before D003's due date and ten reach it. D001's overdue lines
        // are listed with either value.
        QTest::newRow("ten days") << 10 << QStringList{"D003", "D001"};
    }
    void needsAttentionUsesTheLeadTime()
    {
        QFETCH(int, hintDays);
        QFETCH(QStringList, bills);
        // The lead time is read from TPara on each run, so changing it in this test's copy affects
        // only this test.
        exec(QStringLiteral("UPDATE TPara SET TQHintDays = %1").arg(hintDays));
        QCOMPARE(billsOf(jsonRows({"loans", "--needs-attention"})), bills);
    }

    void dueListIncludeOlder_data()
    {
        QTest::addColumn<bool>("includeOlder");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("May only") << false << QStringList{"2024-05-20"};
        QTest::newRow("with the open lines before May")
            << true << QStringList{"2024-02-14", "2024-03-14", "2024-04-14", "2024-05-20"};
    }
    void dueListIncludeOlder()
    {
        QFETCH(bool, includeOlder);
        QFETCH(QStringList, dates);
        QStringList args{"due", "loans", "--from", "2024-05-01", "--to", "2024-05-31"};
        if (includeOlder)
            args << "--include-older";
        const QJsonArray rows = jsonRows(args);
        QStringList found;
        for (const QJsonValue &row : rows)
            found << row[QStringLiteral("YDDate")].toString();
        QCOMPARE(found, dates);
        // Without --from and --to the list is this month's, as the page opens.
        if (!includeOlder)
            QCOMPARE(jsonRows({"due", "loans"}), rows);
        // Both financing records end with one payment on 1 July.
        QCOMPARE(
            billsOf(jsonRows({"due", "financing", "--from", "2024-07-01", "--to", "2024-07-31"})),
            (QStringList{"R001", "R002"}));
    }

    void giveUpTogglesAndLeavesTheDueList()
    {
        // The first giveup sets SZStu to 1. The loan then leaves the due list and the plain loan
        // list, and only --include-given-up shows it.
        const Outcome first = lendctl({"giveup", "D003", "--format", "json"});
        QCOMPARE(first.status, 0);
        QCOMPARE(jsonOf(first).object()["SZStu"].toInt(), 1);
        QCOMPARE(jsonRows({"due", "loans"}).size(), 0);
        QCOMPARE(jsonRows({"loans", "--bill", "D003"}).size(), 0);
        QCOMPARE(jsonRows({"loans", "--bill", "D003", "--include-given-up"}).size(), 1);

        // The same command again switches the loan back; the table output names the restored state
        // and the due line returns.
        const Outcome second = lendctl({"giveup", "D003"});
        QCOMPARE(second.status, 0);
        QVERIFY2(second.out.contains(QStringLiteral("正常")), qPrintable(second.out));
        QCOMPARE(jsonRows({"due", "loans"}).size(), 1);

        // An unknown bill is a runtime failure (1), not a usage error (2).
        const Outcome missing = lendctl({"giveup", "D999"});
        QCOMPARE(missing.status, 1);
    }

    void loanReportJson()
    {
        // As of 31 March Zhang's February and March instalments (1000 principal each, interest
        // 30 and 20) are due, April's (1000 and 10) is not; nothing is repaid.
        const QJsonArray rows = jsonRows({"report", "loan", "--date", "2024-03-31"});
        // One row for each customer, including the one without loans.
        QCOMPARE(rows.size(), kCustomers.size());
        const QStringList keys{"Name",    "BJTotal", "DQBJ",   "DQGHBJ",  "DQDGHBJ", "BJLift",
                               "LXTotal", "DQLX",    "DQGHLX", "DQDGHLX", "LXLift"};
        QJsonObject zhang;
        for (const QJsonValue &row : rows) {
            // Each row has exactly these eleven keys and no others.
            QCOMPARE(QStringList(row.toObject().keys()).size(), keys.size());
            for (const QString &key : keys)
                QVERIFY2(row.toObject().contains(key), qPrintable(key));
            if (row[QStringLiteral("Name")].toString() == QStringLiteral("张三"))
                zhang = row.toObject();
        }
        QCOMPARE(zhang["BJTotal"].toDouble(), 3000.0);
        QCOMPARE(zhang["DQBJ"].toDouble(), 2000.0);
        // Sums with nothing behind them are JSON null, not 0. Nothing has been repaid, so the
        // repaid-principal and repaid-interest fields are null.
        QVERIFY(zhang["DQGHBJ"].isNull());
        QCOMPARE(zhang["DQDGHBJ"].toDouble(), 2000.0);
        QCOMPARE(zhang["BJLift"].toDouble(), 1000.0);
        QCOMPARE(zhang["LXTotal"].toDouble(), 60.0);
        QVERIFY(zhang["DQLX"].isNull());
        QCOMPARE(zhang["DQDGHLX"].toDouble(), 50.0);
        QCOMPARE(zhang["LXLift"].toDouble(), 10.0);
        // Largest principal first; the customer without loans last, every sum empty.
        QCOMPARE(rows.first()[QStringLiteral("Name")].toString(), QStringLiteral("O'Brien"));
        const QJsonObject last = rows.last().toObject();
        QCOMPARE(last["Name"].toString(), QStringLiteral("李四"));
        QVERIFY(last["BJTotal"].isNull());

        const QJsonArray byName =
            jsonRows({"report", "loan", "--date", "2024-03-31", "--name", "O'B"});
        QCOMPARE(byName.size(), 1);
        QCOMPARE(byName.at(0)[QStringLiteral("Name")].toString(), QStringLiteral("O'Brien"));

        const QJsonArray fund = jsonRows({"report", "fund", "--date", "2024-03-31"});
        // The fund report always has 18 rows. The tests read only a few of them, by position.
        QCOMPARE(fund.size(), 18);
        QCOMPARE(fund.at(0)[QStringLiteral("Data")].toDouble(), 50000.0); // 自有资金
        QCOMPARE(fund.at(1)[QStringLiteral("Data")].toDouble(), 20000.0); // 拆借资金
        QCOMPARE(fund.at(2)[QStringLiteral("Data")].toDouble(), 20000.0); // 本金总额
        QVERIFY(fund.at(13)[QStringLiteral("Data")].isNull());            // nothing paid back
    }

    void ageingJson()
    {
        // As of 11 May Zhang's oldest open line, of 15 February, is 86 days late: his whole
        // loan, 3000 principal and 30 + 20 + 10 interest, is at 61-90 days; no other loan is
        // late yet.
        const Outcome outcome = lendctl({"report", "ageing", "--format", "json"});
        QCOMPARE(outcome.status, 0);
        const QJsonObject report = jsonOf(outcome).object();
        // The ageing object holds nothing but its rows.
        QCOMPARE(report.keys(), QStringList{"rows"});
        const QJsonArray rows = report["rows"].toArray();
        QStringList buckets;
        for (const QJsonValue &row : rows) {
            buckets << row[QStringLiteral("bucket")].toString();
            QCOMPARE(row.toObject().keys(), (QStringList{"bucket", "customers", "interest", "loans",
                                                         "principal", "share"}));
        }
        QCOMPARE(buckets, (QStringList{"1-30", "31-60", "61-90", "91-180", "181+", "given-up"}));

        // The share is of the open principal of the book, which the loan report gives as
        // 已到期未收回本金 + 本金余额 of every customer.
        double open = 0;
        for (const QJsonValue &row : jsonRows({"report", "loan"}))
            open += row[QStringLiteral("DQDGHBJ")].toDouble() +
                    row[QStringLiteral("BJLift")].toDouble();
        // The whole book is open: 3000 + 10000 + 5000 + 1000 + 1000 = 20000, including the settled
        // D005.
        QCOMPARE(open, 3000.0 + 10000 + 5000 + 1000 + 1000);
        for (const QJsonValue &row : rows) {
            const bool zhang = row[QStringLiteral("bucket")].toString() == QStringLiteral("61-90");
            QCOMPARE(row[QStringLiteral("loans")].toInt(), zhang ? 1 : 0);
            QCOMPARE(row[QStringLiteral("customers")].toInt(), zhang ? 1 : 0);
            QCOMPARE(row[QStringLiteral("principal")].toDouble(), zhang ? 3000.0 : 0.0);
            QCOMPARE(row[QStringLiteral("interest")].toDouble(), zhang ? 60.0 : 0.0);
            // 3000 / 20000 × 100 = 15 % for D001's bucket; every other bucket has 0.
            QCOMPARE(row[QStringLiteral("share")].toDouble(), zhang ? 3000 / open * 100 : 0.0);
        }

        // Given up, the loan leaves its bucket for the line of its own.
        QCOMPARE(lendctl({"giveup", "D001"}).status, 0);
        const QJsonArray after =
            jsonOf(lendctl({"report", "ageing", "--format", "json"})).object()["rows"].toArray();
        // Index 2 is the 61-90 bucket and index 5 is the given-up line, in the order checked
        // above.
        QCOMPARE(after.at(2)[QStringLiteral("loans")].toInt(), 0);
        QCOMPARE(after.at(5)[QStringLiteral("loans")].toInt(), 1);
        QCOMPARE(after.at(5)[QStringLiteral("principal")].toDouble(), 3000.0);

        // The date passed here equals kNow, so the table should agree with the JSON report just
        // taken.
        const Outcome table = lendctl({"report", "ageing", "--date", "2024-05-11"});
        QCOMPARE(table.status, 0);
        QVERIFY2(table.out.contains(QStringLiteral("已放弃")), qPrintable(table.out));
        QVERIFY2(table.out.contains(QStringLiteral("3000.00")), qPrintable(table.out));
    }

    void liquidityJson()
    {
        const Outcome outcome = lendctl({"report", "liquidity", "--from", "2024-05-12", "--to",
                                         "2024-05-21", "--format", "json"});
        QCOMPARE(outcome.status, 0);
        const QJsonObject view = jsonOf(outcome).object();
        // The object holds only the opening balance and the daily rows.
        QCOMPARE(view.keys(), (QStringList{"opening", "rows"}));
        // Nothing repaid or paid yet: the 70000 taken in less the 20000 lent out.
        const double opening = view["opening"].toDouble();
        QCOMPARE(opening, 50000.0);
        const QJsonArray rows = view["rows"].toArray();
        // From the 12th to the 21st inclusive is ten days, one row each, even for days with
        // nothing due.
        QCOMPARE(rows.size(), 10);
        double running = opening;
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            QCOMPARE(row.keys(), (QStringList{"date", "dueIn", "dueOut", "net", "running"}));
            const QString date = Date::parseIso(QStringLiteral("2024-05-12"))->addDays(i).toIso();
            QCOMPARE(row["date"].toString(), date);
            // OBrien's 5000 with 49 days at 0.05 % a day fall due on 20 May; nothing goes out.
            const double in =
                date == QStringLiteral("2024-05-20") ? 5000 + 5000 * 49 * 0.05 / 100 : 0;
            QCOMPARE(row["dueIn"].toDouble(), in);
            QCOMPARE(row["dueOut"].toDouble(), 0.0);
            QCOMPARE(row["net"].toDouble(), in);
            running += in;
            QCOMPARE(row["running"].toDouble(), running);
        }

        const Outcome table =
            lendctl({"report", "liquidity", "--from", "2024-05-20", "--to", "2024-05-20"});
        QCOMPARE(table.status, 0);
        QVERIFY2(table.out.startsWith(QStringLiteral("期初资金余额：50000.00\n")),
                 qPrintable(table.out));
        // The running balance of that single day, 50000 + 5122.50, formatted with two decimals.
        QVERIFY2(table.out.contains(QStringLiteral("55122.50")), qPrintable(table.out));
    }

    void calendarOfMay()
    {
        const Outcome json = lendctl({"calendar", "--month", "2024-05", "--format", "json"});
        QCOMPARE(json.status, 0);
        const QJsonArray days = jsonOf(json).object()["days"].toArray();
        QCOMPARE(days.size(), 31);
        // Index 10 is the 11th, kNow's day; index 19 is the 20th.
        QVERIFY(days.at(10)[QStringLiteral("isToday")].toBool());
        const QJsonArray lines = days.at(19)[QStringLiteral("lines")].toArray();
        QCOMPARE(lines.size(), 1);
        // The key is spelled Clientname, as the calendar output uses it.
        QCOMPARE(lines.at(0)[QStringLiteral("Clientname")].toString(), QStringLiteral("OBrien"));
        // 5000 for 49 days at 0.05 % a day.
        QCOMPARE(lines.at(0)[QStringLiteral("Owed")].toDouble(), 5000 + 5000 * 49 * 0.05 / 100);

        const Outcome table = lendctl({"calendar", "--month", "2024-05"});
        QCOMPARE(table.status, 0);
        QVERIFY2(table.out.contains(
                     QStringLiteral("2024-05-20 星期一\n  需跟踪：1个顾客！\n  ◇OBrien→5122.50\n")),
                 qPrintable(table.out));
    }

    void remindCountsTheLines()
    {
        const Outcome outcome = lendctl({"remind", "--format", "json"});
        QCOMPARE(outcome.status, 0);
        const QJsonObject answer = jsonOf(outcome).object();
        // Ten days' lead from 11 May: Zhang's three overdue lines and OBrien's of 20 May.
        QCOMPARE(answer["needAttention"].toInt(), 4);
        QCOMPARE(answer["dueToday"].toInt(), 0);
        QCOMPARE(
            answer["message"].toString(),
            QStringLiteral("您有 4 条贷款记录需立即处理，请在主界面勾选[需立即处理]进行查看!"));
    }

    void overdueRunOncePerDay()
    {
        const QString charged = QStringLiteral("SELECT sum(YCGHLX) FROM TDKYDDetail");
        const QString dueTotal =
            QStringLiteral("SELECT YingHTotal FROM TDKMain WHERE BillID = 'D001'");
        // Read before any run, so the increase in D001's total can be matched against the interest
        // charged.
        const double dueBefore = number(dueTotal);

        const Outcome off = lendctl({"overdue-run", "--format", "json"});
        QCOMPARE(off.status, 0);
        // The calculation is off until TPara.YQLXCalc is set, and a switched-off run charges
        // nothing.
        QCOMPARE(jsonOf(off).object()["state"].toString(), QStringLiteral("switched-off"));
        QCOMPARE(number(charged), 0.0);

        exec(QStringLiteral("UPDATE TPara SET YQLXCalc = 1"));
        const Outcome first = lendctl({"overdue-run", "--format", "json"});
        QCOMPARE(first.status, 0);
        const QJsonObject done = jsonOf(first).object();
        QCOMPARE(done["state"].toString(), QStringLiteral("done"));
        // Only D001's three past-due instalments are charged.
        QCOMPARE(done["lines"].toInt(), 3);
        QCOMPARE(done["LastDKPdDate"].toString(), QString::fromLatin1(kNow));
        // April's instalment of 1010, 27 days overdue at 1 % a month (1/30 % a day).
        QCOMPARE(number(QStringLiteral("SELECT YCGHLX FROM TDKYDDetail WHERE BillID = 'D001' "
                                       "AND SortIdx = 3")),
                 1010 * 27 / 30.0 / 100);
        const double afterFirst = number(charged);
        QVERIFY(afterFirst > 0);
        // The charged interest is added to the loan's due total as well as to the lines.
        QCOMPARE(number(dueTotal), dueBefore + afterFirst);

        const Outcome second = lendctl({"overdue-run"});
        QCOMPARE(second.status, 0);
        QVERIFY2(second.out.contains(QStringLiteral("今天已计算过逾期利息")),
                 qPrintable(second.out));
        // The run is recorded for the day, so a second run on the same kNow adds nothing.
        QCOMPARE(number(charged), afterFirst);
        QCOMPARE(number(dueTotal), dueBefore + afterFirst);
    }

    void deleteLoan_data()
    {
        // The value written to GHStu of D001's first instalment before the delete.
        QTest::addColumn<int>("state"); // GHStu given to Zhang's first instalment
        QTest::addColumn<int>("status");
        // With GHStu = 1 the delete is refused with status 1; with 2 it goes ahead.
        QTest::newRow("a repaid line refuses") << 1 << 1;
        QTest::newRow("a partly repaid line does not") << 2 << 0;
    }
    void deleteLoan()
    {
        QFETCH(int, state);
        QFETCH(int, status);
        exec(QStringLiteral(
                 "UPDATE TDKYDDetail SET GHStu = %1 WHERE BillID = 'D001' AND SortIdx = 1")
                 .arg(state));
        const Outcome outcome = lendctl({"delete", "loan", "D001", "--format", "json"});
        QCOMPARE(outcome.status, status);
        const QString count =
            QStringLiteral("SELECT count(*) FROM TDKYDDetail WHERE BillID = 'D001'");
        if (status == 1) {
            QCOMPARE(
                jsonOf(outcome).object(),
                (QJsonObject{{"refused", QStringLiteral("选定贷款单存在已归还记录，不能删除！")}}));
            // A refused delete keeps all three instalments and the loan itself.
            QCOMPARE(number(count), 3.0);
            QCOMPARE(jsonRows({"loans", "--bill", "D001", "--status", "all"}).size(), 1);
        } else {
            QCOMPARE(jsonOf(outcome).object(), (QJsonObject{{"deleted", "D001"}}));
            QCOMPARE(number(count), 0.0);
            QCOMPARE(jsonRows({"loans", "--bill", "D001", "--status", "all"}).size(), 0);
        }
        // D002 is a loan bill, so asking for it as a financing fails with status 1.
        const Outcome missing = lendctl({"delete", "financing", "D002"});
        QCOMPARE(missing.status, 1);
        QVERIFY2(missing.out.contains(QStringLiteral("找不到拆借单：D002")),
                 qPrintable(missing.out));
        QCOMPARE(lendctl({"delete", "financing", "R002"}).status, 0);
        QCOMPARE(billsOf(jsonRows({"financings"})), QStringList{"R001"});
    }

    void backupThenRestore()
    {
        const QString archive = path(QStringLiteral("saved.JDBK"));
        const Outcome saved = lendctl({"backup", archive, "--format", "json"});
        QCOMPARE(saved.err, QString());
        QCOMPARE(saved.status, 0);
        QVERIFY(QFileInfo::exists(archive));
        // The archive holds exactly the two data files of DB/, in this order.
        QCOMPARE(jsonOf(saved).object()["entries"].toArray(),
                 (QJsonArray{"ZYDB.dat", "ZYDBSS.dat"}));

        QCOMPARE(lendctl({"delete", "loan", "D002"}).status, 0);
        QCOMPARE(jsonRows({"loans", "--bill", "D002"}).size(), 0);

        const Outcome restored = lendctl({"restore", archive, "--format", "json"});
        QCOMPARE(restored.err, QString());
        QCOMPARE(restored.status, 0);
        QCOMPARE(jsonRows({"loans", "--bill", "D002"}).size(), 1);
        // What the restore replaced is kept in Bak/.
        const QString automatic = jsonOf(restored).object()["automaticBackup"].toString();
        // The replaced data is archived under Bak/ before the restore writes, and the path is
        // reported so it can be found.
        QVERIFY2(automatic.startsWith(m_folder + QStringLiteral("/Bak/")), qPrintable(automatic));
        QVERIFY(QFileInfo::exists(automatic));

        const Outcome again = lendctl({"backup", archive});
        // An existing target is refused with status 1 and a hint naming --overwrite.
        QCOMPARE(again.status, 1);
        QVERIFY(again.out.contains(QStringLiteral("--overwrite")));
        QCOMPARE(lendctl({"backup", archive, "--overwrite"}).status, 0);

        // Without a file name the backup goes to Bak/ under the day's date.
        QCOMPARE(lendctl({"backup"}).status, 0);
        // The file name comes from kNow's date.
        QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("/Bak/20240511.JDBK")));
    }

    void damagedArchiveChangesNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not an archive") << "text";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("entry outside DB/") << "escaping";
        // Nothing is written for this case, so the restore is given a path that does not exist.
        QTest::newRow("no such file") << "missing";
    }
    void damagedArchiveChangesNothing()
    {
        QFETCH(QString, damage);
        const QString good = path(QStringLiteral("good.JDBK"));
        QCOMPARE(lendctl({"backup", good}).status, 0);
        const QString archive = path(QStringLiteral("bad.JDBK"));
        if (damage == QStringLiteral("text")) {
            writeFile(archive, QByteArray("this is no backup").repeated(50));
        } else if (damage == QStringLiteral("truncated")) {
            const QByteArray whole = contents(good);
            writeFile(archive, whole.left(whole.size() / 2));
        } else if (damage == QStringLiteral("escaping")) {
            const QString evil = path(QStringLiteral("evil.txt"));
            writeFile(evil, "payload");
            // An archive whose second entry names a path leading out of DB/. Extracting it as
            // given would place evil.txt in the program folder.
            ZipArchive::create(archive, {{QStringLiteral("ZYDB.dat"), dbFolder() + "/ZYDB.dat"},
                                         {QStringLiteral("../evil.txt"), evil}});
        }
        // Taken after good.JDBK was written, so that backup's own effects are part of the
        // baseline.
        const QMap<QString, QByteArray> before = filesOf(dbFolder());

        const Outcome outcome = lendctl({"restore", archive});
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.err.startsWith(QStringLiteral("lendctl: 数据文件还原失败")),
                 qPrintable(outcome.err));
        QVERIFY(!outcome.err.contains(QStringLiteral("软件将关闭")));
        // A failed restore must leave DB/ byte for byte as it was, create no Bak/ and write
        // nothing beside DB/.
        QCOMPARE(filesOf(dbFolder()), before);
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/Bak")));
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/evil.txt")));
        QCOMPARE(QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"DB"});
    }

    void dailyBackupForAScheduledJob()
    {
        // Thirty daily backups of the days before, as thirty earlier closings left them.
        const QString bak = m_folder + QStringLiteral("/Bak/");
        QVERIFY(QDir().mkpath(bak));
        QStringList earlier;
        // Thirty dummy daily files dated before kNow, oldest first in the list.
        for (int i = 30; i >= 1; --i) {
            const QString name =
                QDate(2024, 5, 11).addDays(-i).toString(QStringLiteral("'auto-'yyyyMMdd'.JDBK'"));
            writeFile(bak + name, "earlier");
            earlier << bak + name;
        }
        const Outcome first = lendctl({"backup", "--auto", "--format", "json"});
        QCOMPARE(first.err, QString());
        QCOMPARE(first.status, 0);
        const QJsonObject written = jsonOf(first).object();
        QCOMPARE(written["file"].toString(), bak + QStringLiteral("auto-20240511.JDBK"));
        QCOMPARE(written["written"].toBool(), true);
        // Writing kNow's backup removes only the oldest file, so Bak/ still holds 30 files.
        QCOMPARE(written["removed"].toArray(), QJsonArray{earlier.first()});
        QVERIFY(!QFileInfo::exists(earlier.first()));
        QCOMPARE(QDir(bak).entryList(QDir::Files).size(), 30);
        const QByteArray bytes = contents(bak + QStringLiteral("auto-20240511.JDBK"));

        // Run again the same day: the day's backup stands.
        const Outcome again = lendctl({"backup", "--auto"});
        QCOMPARE(again.status, 0);
        QVERIFY2(again.out.startsWith(QStringLiteral("今天的自动备份已存在")),
                 qPrintable(again.out));
        // The same-day run reports the existing backup and leaves its bytes untouched.
        QCOMPARE(contents(bak + QStringLiteral("auto-20240511.JDBK")), bytes);

        const Outcome withFile = lendctl({"backup", "--auto", path(QStringLiteral("x.JDBK"))});
        // --auto names its own file, so giving a file too is a usage error (2).
        QCOMPARE(withFile.status, 2);
        QVERIFY2(withFile.err.contains(QStringLiteral("--auto")), qPrintable(withFile.err));
    }

    void clearingSavesTheDataFolderFirst()
    {
        const Outcome cleared = lendctl({"clear", "--yes", "--format", "json"});
        QCOMPARE(cleared.status, 0);
        const QString saved = jsonOf(cleared).object()["automaticBackup"].toString();
        // The pre-clear backup name carries kNow's date and time to the second.
        QCOMPARE(saved, m_folder + QStringLiteral("/Bak/清除前自动备份20240511-093000.JDBK"));
        QCOMPARE(number(QStringLiteral("SELECT count(*) FROM TDKMain")), 0.0);
        // The copy restores the loans the clearing removed.
        QCOMPARE(lendctl({"restore", saved}).status, 0);
        // Restoring that backup brings back every loan from kLoans.
        QCOMPARE(number(QStringLiteral("SELECT count(*) FROM TDKMain")), double(kLoans.size()));
    }

    void clearNeedsYes()
    {
        const QString loans = QStringLiteral("SELECT count(*) FROM TDKMain");
        const QString customers = QStringLiteral("SELECT count(*) FROM TBuy");
        const Outcome refused = lendctl({"clear"});
        // Without --yes nothing is cleared: status 2, no output, and all loans still present.
        QCOMPARE(refused.status, 2);
        QCOMPARE(refused.out, QString());
        QVERIFY2(refused.err.contains(QStringLiteral("--yes")), qPrintable(refused.err));
        QCOMPARE(number(loans), double(kLoans.size()));

        const Outcome business = lendctl({"clear", "--yes"});
        QCOMPARE(business.status, 0);
        QVERIFY(business.out.startsWith(QStringLiteral("系统重建完成！")));
        QCOMPARE(number(loans), 0.0);
        QCOMPARE(number(QStringLiteral("SELECT count(*) FROM TDKYDDetail")), 0.0);
        // A plain clear removes loans, their instalments and financings, but keeps customers and
        // providers.
        QCOMPARE(number(customers), double(kCustomers.size()));
        QCOMPARE(number(QStringLiteral("SELECT count(*) FROM TRZMain")), 0.0);
        QCOMPARE(number(QStringLiteral("SELECT count(*) FROM TProvider")),
                 double(kFinancings.size()));

        // --basic also removes the customer and provider tables' rows.
        QCOMPARE(lendctl({"clear", "--basic", "--yes"}).status, 0);
        QCOMPARE(number(customers), 0.0);
        QCOMPARE(number(QStringLiteral("SELECT count(*) FROM TProvider")), 0.0);
    }

    void badArguments_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("named"); // what the one-line error must name
        QTest::newRow("needs attention with a status") << "loans --needs-attention --status all"
                                                       << "--status";
        QTest::newRow("needs attention with entry dates")
            << "financings --needs-attention --entered-from 2024-01-01"
            << "--entered-from";
        QTest::newRow("unknown status") << "loans --status closed"
                                        << "closed";
        QTest::newRow("unknown class") << "financings --class mine"
                                       << "mine";
        QTest::newRow("due without a kind") << "due"
                                            << "loans";
        QTest::newRow("due of an unknown kind") << "due loan"
                                                << "loan";
        QTest::newRow("due with one end") << "due loans --from 2024-05-01"
                                          << "--to";
        QTest::newRow("due ending before it starts")
            << "due financing --from 2024-05-02 --to 2024-05-01"
            << "--to";
        QTest::newRow("month out of range") << "calendar --month 2024-13"
                                            << "2024-13";
        QTest::newRow("fund report by name") << "report fund --name x"
                                             << "--name";
        QTest::newRow("unknown report") << "report cash"
                                        << "cash";
        QTest::newRow("ageing by name") << "report ageing --name x"
                                        << "--name";
        QTest::newRow("liquidity without an end") << "report liquidity --from 2024-05-01"
                                                  << "--to";
        QTest::newRow("liquidity ending before it starts")
            << "report liquidity --from 2024-05-02 --to 2024-05-01"
            << "--to";
        QTest::newRow("liquidity on a base date")
            << "report liquidity --date 2024-05-01 --from 2024-05-01 --to 2024-05-02"
            << "--date";
        QTest::newRow("loan report over a range") << "report loan --from 2024-05-01"
                                                  << "--from";
        QTest::newRow("delete without a bill") << "delete loan"
                                               << "BILL";
        QTest::newRow("restore without a file") << "restore"
                                                << "FILE";
    }
    void badArguments()
    {
        QFETCH(QString, command);
        QFETCH(QString, named);
        const Outcome outcome = lendctl(command.split(u' '));
        // Every bad combination is a usage error: status 2, nothing on the output, and exactly one
        // line on the error stream that names the offending argument.
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.out, QString());
        QCOMPARE(outcome.err.count(u'\n'), 1);
        QVERIFY2(outcome.err.contains(named), qPrintable(outcome.err));
    }

    void missingDatabaseFails()
    {
        // A folder that was never created. The command must fail with a hint to run lendctl init,
        // and must not create the folder.
        m_folder = path(QStringLiteral("elsewhere"));
        const Outcome outcome = lendctl({"loans"});
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.err.contains(QStringLiteral("lendctl init")), qPrintable(outcome.err));
        QVERIFY(!QFileInfo::exists(m_folder));
    }
};

// Runs the tests without a GUI application object, since only the command-line code is exercised.
QTEST_GUILESS_MAIN(TestLendctlLists)
#include "tst_lendctl_lists.moc"
