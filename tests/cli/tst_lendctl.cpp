/*
 * Drives lendctl's commands in process through cli::run, capturing the output and error text in
 * strings, and checks schedules, interest, next dates, argument errors, help, version, init and
 * the JSON and CSV writers. Each test gets its own temporary folder and its own settings folder
 * through XDG_CONFIG_HOME. A run without an explicit executable folder uses the built program
 * folder, whose DB/ZYDBSS.dat serves init as the region database to copy. Exit status 0 means
 * success, 1 a refusal or a failure after parsing, and 2 a rejected command line.
 */
#include "cli/lendctl.h"
#include "cli/output.h"
#include "core/common/appsettings.h"
#include "core/common/money.h"
#include "core/store/database.h"
#include "core/store/regiondatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace lend;

namespace {

// One run's exit status and the text written to its output and error streams.
struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

// Splits a literal command on spaces and drops empty parts, so a double space in a literal does
// not produce an empty argument.
QStringList words(const char *line)
{
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, so a comparison with it fails unless the
    // other side is empty too.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first, because the settings and DB paths lie inside freshly made
    // temporary folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY inside a void helper returns only from the helper; the calling test keeps running
    // after a failed open.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QJsonObject jsonOf(const Outcome &outcome)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(outcome.out.toUtf8(), &error);
    // A parse failure only warns and returns an empty object, so the test's following comparisons
    // report the mismatch, with the printed output in the log.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qWarning("not one JSON object: %s", qPrintable(outcome.out));
    return doc.object();
}

// One schedule line as "SortIdx YDDate BJLift PayBJ PayLX PayTotal", amounts as read from JSON.
QStringList linesOf(const QJsonObject &answer)
{
    QStringList lines;
    for (const QJsonValue &value : answer.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        // Amounts are printed with 17 significant digits in %g form, so 4000 prints as 4000 while
        // an unrounded amount keeps every digit needed to round-trip.
        QStringList fields{QString::number(line.value(QStringLiteral("SortIdx")).toInt()),
                           line.value(QStringLiteral("YDDate")).toString()};
        for (const char *key : {"BJLift", "PayBJ", "PayLX", "PayTotal"})
            fields << QString::number(line.value(QLatin1String(key)).toDouble(), 'g', 17);
        lines << fields.join(u' ');
    }
    return lines;
}

// The dialog's defaults fill in the period and count, giving three monthly payments on 12,000 at 1
// % a month: 4,000 of principal each time plus 1 % of the remaining balance, 120, 80, then 40.
const char *const kEqualPrincipalLoan =
    "schedule --plan equal-principal --amount 12000 --start 2011-01-15 --end 2011-04-15 "
    "--rate-type month --rate 1";

} // namespace

class TestLendctl : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // The LEND_PROGRAM_DIR macro names the built program folder, whose DB/ZYDBSS.dat is the file
    // init copies and the tests compare against.
    QString builtProgramFolder() const { return QStringLiteral(LEND_PROGRAM_DIR); }

    Outcome lendctl(const QStringList &args, const QString &executableFolder = {})
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        // An empty folder argument means the built program folder, so init finds its region source
        // unless a test passes another folder.
        const cli::Environment environment{executableFolder.isEmpty() ? builtProgramFolder()
                                                                      : executableFolder};
        outcome.status = cli::run(args, out, err, environment);
        return outcome;
    }

    void setDatabaseKey(const QByteArray &key)
    {
        // Writes a [database] key into the settings file, so later runs in the same test open
        // databases with that key instead of the default.
        writeFile(AppSettings::filePath(), "[database]\nkey=" + key + "\n");
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The database key comes from $XDG_CONFIG_HOME/lend/lend.ini: a fresh, empty folder per
        // test gives the default key unless the test writes the file.
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
    }

    // Each row gives a schedule command, the lines it must produce in linesOf form, and the end
    // date reported, which some plans move.
    void scheduleJson_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("end");
        QTest::newRow("equal-principal, dialog defaults (month, count 3)")
            << kEqualPrincipalLoan
            << QStringList{"1 2011-02-14 12000 4000 120 4120", "2 2011-03-14 8000 4000 80 4080",
                           "3 2011-04-14 4000 4000 40 4040"}
            << "2011-04-15";
        // --count 2 splits 12,000 into two payments of 6,000; interest stays 1 % of the balance,
        // 120 then 60, and the end remains 2011-04-15.
        QTest::newRow("equal-principal, --count 2")
            << QString::fromUtf8(kEqualPrincipalLoan) + " --count 2"
            << QStringList{"1 2011-02-14 12000 6000 120 6120", "2 2011-03-14 6000 6000 60 6060"}
            << "2011-04-15";
        // The advance plan opens with an interest-only line on the start date, 1 % of 12,000 =
        // 120, and closes with a principal-only line on the end date, four lines for three
        // periods.
        QTest::newRow("equal-principal-advance")
            << "schedule --plan equal-principal-advance --amount 12000 --start 2011-01-15 "
               "--end 2011-04-15 --rate-type month --rate 1 --period month --count 3"
            << QStringList{"1 2011-01-15 12000 0 120 120", "2 2011-02-15 12000 4000 120 4120",
                           "3 2011-03-15 8000 4000 80 4080", "4 2011-04-15 4000 4000 0 4000"}
            << "2011-04-15";
        // Three months at 1 % a month on 12,000 give 360 of interest, all paid with the principal
        // on the end date.
        QTest::newRow("lump-sum ignores --period and --count")
            << "schedule --plan lump-sum --amount 12000 --start 2011-01-15 --end 2011-04-15 "
               "--rate-type month --rate 1 --period day --count 5"
            << QStringList{"1 2011-04-15 12000 12000 360 12360"} << "2011-04-15";
        // Three monthly periods from 2013-01-10 run past the requested end of 2013-02-10, so the
        // reported end moves to 2013-04-10, where the principal is repaid in a line of its own.
        QTest::newRow("fin-periodic-interest-advance moves the end")
            << "schedule --plan fin-periodic-interest-advance --amount 100000 --start 2013-01-10 "
               "--end 2013-02-10 --rate-type month --rate 1 --period month --count 3"
            << QStringList{"1 2013-01-10 100000 0 1000 1000", "2 2013-02-10 100000 0 1000 1000",
                           "3 2013-03-10 100000 0 1000 1000", "4 2013-04-10 100000 100000 0 100000"}
            << "2013-04-10";
        // Here the three periods finish before the requested end; the principal comes with the
        // third interest payment and the reported end stays 2014-01-10.
        QTest::newRow("fin-periodic-interest")
            << "schedule --plan fin-periodic-interest --amount 100000 --start 2013-01-10 "
               "--end 2014-01-10 --rate-type month --rate 1 --count 3"
            << QStringList{"1 2013-02-09 100000 0 1000 1000", "2 2013-03-09 100000 0 1000 1000",
                           "3 2013-04-09 100000 100000 1000 101000"}
            << "2014-01-10";
        // Tiers would count 15,000 as 20,000 (interest 600); financing never uses them.
        QTest::newRow("fin-lump-sum ignores --tiered")
            << "schedule --plan fin-lump-sum --amount 15000 --start 2013-01-10 --end 2013-04-10 "
               "--rate-type month --rate 1 --tiered"
            << QStringList{"1 2013-04-10 15000 15000 450 15450"} << "2013-04-10";
        // With tiers, 15,000 counts as 20,000, so three months at 1 % give 600, all paid on the
        // start date.
        QTest::newRow("interest-first with tiers")
            << "schedule --plan interest-first --amount 15000 --start 2013-01-10 --end 2013-04-10 "
               "--rate-type month --rate 1 --tiered"
            << QStringList{"1 2013-01-10 15000 0 600 600", "2 2013-04-10 15000 15000 0 15000"}
            << "2013-04-10";
    }
    void scheduleJson()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, lines);
        QFETCH(QString, end);
        // Appending --format json to the row's command selects the JSON answer that jsonOf parses.
        const Outcome outcome = lendctl(command.split(u' ') << "--format"
                                                            << "json");
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.status, 0);
        const QJsonObject answer = jsonOf(outcome);
        // A loan plan's figures include the legal cap; a financing plan's only the two rates.
        const QStringList keys =
            command.contains(QStringLiteral("--plan fin-"))
                ? QStringList{"annualRate", "effectiveAnnualRate", "end", "lines"}
                : QStringList{"aboveCap", "annualRate",       "effectiveAnnualRate",
                              "end",      "interestAboveCap", "legalCap",
                              "lines"};
        // QJsonObject::keys returns the keys sorted, so the expected lists are alphabetical, not
        // in output order.
        QCOMPARE(answer.keys(), keys);
        // Every row uses 1 % a month, which the answer reports as 12 % a year; the effective rate
        // is checked only loosely, to be above 11.9.
        QCOMPARE(answer.value(QStringLiteral("annualRate")).toDouble(), 12.0);
        QVERIFY(answer.value(QStringLiteral("effectiveAnnualRate")).toDouble() > 11.9);
        QCOMPARE(linesOf(answer), lines);
        QCOMPARE(answer.value(QStringLiteral("end")).toString(), end);
    }

    void annuityAtFullPrecision()
    {
        const Outcome outcome = lendctl(
            words("schedule --plan annuity --amount 12000 --start 2011-01-15 --end 2011-07-15 "
                  "--rate-type month --rate 1 --period month --format json"));
        QCOMPARE(outcome.status, 0);
        // Members in the order of the grid's columns, the payment unrounded.
        QVERIFY2(
            outcome.out.startsWith(QStringLiteral(
                "{\"lines\":[{\"SortIdx\":1,\"YDDate\":\"2011-03-16\",\"BJLift\":12000,"
                "\"PayBJ\":826.1854641401003,\"PayLX\":240,\"PayTotal\":1066.1854641401003},")),
            qPrintable(outcome.out));
        // The first line falls on 2011-03-16 with interest 240, which is 2 % of 12,000; the
        // schedule runs to twelve lines and ends on 2012-02-16, past the requested 2011-07-15.
        const QJsonObject answer = jsonOf(outcome);
        const QJsonArray lines = answer.value(QStringLiteral("lines")).toArray();
        QCOMPARE(lines.size(), 12);
        const double i = 0.01;
        // The annuity payment P·i·(1+i)^n / ((1+i)^n − 1) with P = 12,000, i = 0.01 and n = 12,
        // computed in doubles so that QCOMPARE's fuzzy double comparison can meet the printed
        // value.
        const double payment = 12000 * i * std::pow(1 + i, 12) / (std::pow(1 + i, 12) - 1);
        // The first and eleventh lines pay exactly this amount; the last line is checked only
        // after rounding to cents, at 1200.07.
        QCOMPARE(lines.at(0)[QStringLiteral("PayTotal")].toDouble(), payment);
        QCOMPARE(lines.at(10)[QStringLiteral("PayTotal")].toDouble(), payment);
        QCOMPARE(formatAmount(lines.at(11)[QStringLiteral("PayTotal")].toDouble()),
                 QStringLiteral("1200.07"));
        QCOMPARE(answer.value(QStringLiteral("end")).toString(), QStringLiteral("2012-02-16"));
    }

    void scheduleTableForPeople()
    {
        const Outcome outcome = lendctl(words(kEqualPrincipalLoan));
        QCOMPARE(outcome.status, 0);
        const QStringList lines = outcome.out.split(u'\n', Qt::SkipEmptyParts);
        // The plain table has a header, three payment rows, the end-date line and five rate lines,
        // ten non-empty lines in all.
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.at(0).split(u' ', Qt::SkipEmptyParts),
                 (QStringList{"还贷期次", "约定归还日期", "贷款本金", "归还本金", "归还利息",
                              "应还款额"}));
        // In the table, amounts carry two decimals and periods are labelled 第N期, unlike the
        // unrounded numbers of JSON and CSV.
        QCOMPARE(lines.at(1).split(u' ', Qt::SkipEmptyParts),
                 (QStringList{"第1期", "2011-02-14", "12000.00", "4000.00", "120.00", "4120.00"}));
        QCOMPARE(lines.at(4), QStringLiteral("到期日期：2011-04-15"));
        // Lent before 2020-08-20: held to 24 % a year.
        QCOMPARE(lines.mid(5),
                 (QStringList{"名义年利率（%）：12.00", "实际年化利率（%）：13.10",
                              "法定保护上限（%）：24.00", "超过上限：否", "超出上限的利息：0.00"}));
        // Amounts are right-aligned, so every row of the table ends in the same column.
        for (int row = 1; row < 4; ++row)
            QCOMPARE(cli::displayWidth(lines.at(row)), cli::displayWidth(lines.at(0)));

        // The financing plan is requested with an explicit --format table; only its header is
        // checked, and its titles differ from the loan plan's.
        const Outcome financing = lendctl(
            words("schedule --plan fin-lump-sum --amount 1000 --start 2013-01-10 --end 2013-04-10 "
                  "--rate-type month --rate 1 --format table"));
        QCOMPARE(financing.out.split(u'\n').first().split(u' ', Qt::SkipEmptyParts),
                 (QStringList{"付息批次", "约定付息日期", "融资本金", "支付本金", "支付利息",
                              "应付金额"}));
    }

    // CSV uses the JSON field names as its header and writes amounts as plain unrounded numbers,
    // with a newline after every row, the last included.
    void scheduleCsv()
    {
        const Outcome outcome = lendctl(words(kEqualPrincipalLoan) << "--format"
                                                                   << "csv");
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.out, QStringLiteral("SortIdx,YDDate,BJLift,PayBJ,PayLX,PayTotal\n"
                                             "1,2011-02-14,12000,4000,120,4120\n"
                                             "2,2011-03-14,8000,4000,80,4080\n"
                                             "3,2011-04-14,4000,4000,40,4040\n"));
    }

    // The key column names the single JSON member the answer must carry: refused for input a plan
    // rejects, error for a calculation that cannot be done.
    void refusalsAndFailures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        // 2011-01-01 to 2011-01-21 is 20 days, less than a month, so a monthly rate is refused for
        // a lump sum.
        QTest::newRow("lump-sum, month rate on 20 days")
            << "schedule --plan lump-sum --amount 1000 --start 2011-01-01 --end 2011-01-21 "
               "--rate-type month --rate 1"
            << "refused"
            << "借贷周期小于1月，请使用日利率！";
        QTest::newRow("annuity with tiers")
            << "schedule --plan annuity --amount 1000 --start 2011-01-01 --end 2012-01-01 "
               "--rate-type month --rate 1 --tiered"
            << "refused"
            << "等额本息不支持分档计息！";
        // 2011-01-01 to 2011-07-20 is 200 days, under a year, so the financing plan refuses a
        // ten-day rate.
        QTest::newRow("fin-lump-sum, ten-day rate on 200 days")
            << "schedule --plan fin-lump-sum --amount 1000 --start 2011-01-01 --end 2011-07-20 "
               "--rate-type 10days --rate 1"
            << "refused"
            << "借贷周期小于1年，请使用日/月/季利率！";
        QTest::newRow("annuity without interest")
            << "schedule --plan annuity --amount 1000 --start 2011-01-01 --end 2012-01-01 "
               "--rate-type month --rate 0"
            << "error"
            << "利率为0，无法计算等额本息的每期还款额！";
        // Ten days on a monthly rate: the dialog's default count is 0.
        QTest::newRow("equal-principal, default count 0")
            << "schedule --plan equal-principal --amount 1000 --start 2011-01-01 --end 2011-01-11 "
               "--rate-type month --rate 1"
            << "error"
            << "分期数为0，不能生成还款约定！";
    }
    void refusalsAndFailures()
    {
        QFETCH(QString, command);
        QFETCH(QString, key);
        QFETCH(QString, message);
        // In JSON the message is the answer's only member on the output stream and the error
        // stream stays empty; the table form prints the bare message on the output, also with
        // status 1.
        const Outcome json = lendctl(command.split(u' ') << "--format"
                                                         << "json");
        QCOMPARE(json.status, 1);
        QCOMPARE(json.err, QString());
        QCOMPARE(jsonOf(json), (QJsonObject{{key, message}}));

        const Outcome table = lendctl(command.split(u' '));
        QCOMPARE(table.status, 1);
        QCOMPARE(table.out, message + u'\n');
    }

    // Each row gives the interest options and the exact text printed; results are not rounded, so
    // the text shows every digit of the double.
    void interest_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("printed");
        // 2011-01-01 to 2011-02-01 is 31 days and counts as one month: 2 % of 10,000 is 200.
        QTest::newRow("31 days count one month")
            << "--rate-type month --principal 10000 --from 2011-01-01 --to 2011-02-01 --rate 2"
            << "200";
        // 45 days is 1.5 months; the half rounds to the even count 2, so 2 × 200 = 400.
        QTest::newRow("45 days, halves to even")
            << "--rate-type month --principal 10000 --from 2011-01-01 --to 2011-02-15 --rate 2"
            << "400";
        // 9 days are 0.9 of a ten-day period, not more, so by the day: 1 % / 10 × 9 × 10000 = 90;
        // worked in doubles in the rule's order, 1 / 10 * 9 / 100 * 10000, it is the double after 90.
        QTest::newRow("nine days of a ten-day rate by the day")
            << "--rate-type 10days --principal 10000 --from 2011-01-01 --to 2011-01-10 --rate 1"
            << "90.00000000000001";
        // With tiers, 80,000 of a 150,000 loan is charged as 100,000, and 1 % for the 30 days from
        // 2011-01-01 to 2011-01-31 is 1,000.
        QTest::newRow("tiered: 80,000 of 150,000 counts as 100,000")
            << "--rate-type month --principal 80000 --from 2011-01-01 --to 2011-01-31 --rate 1 "
               "--tiered --loan-amount 150000"
            << "1000";
        // 20 days are less than 0.9 of a month, so by the day: 2 % / 30 × 20 × 10000 = 133.33…;
        // in doubles, 2 / 30 * 20 / 100 * 10000, it ends in …31, not the …34 of 4000 / 30.
        QTest::newRow("20 days by the day, unrounded")
            << "--rate-type month --principal 10000 --from 2011-01-01 --to 2011-01-21 --rate 2"
            << "133.33333333333331";
    }
    void interest()
    {
        QFETCH(QString, command);
        QFETCH(QString, printed);
        const Outcome outcome = lendctl(QStringList{"interest"} << command.split(u' '));
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.out, printed + u'\n');
    }

    // A month, quarter or year step keeps the day when the target month has it and otherwise falls
    // to that month's last day, as 31 January becomes 28 February, or 29 in a leap year; the day
    // periods add 1, 10 or 15 days across month and year ends.
    void nextDate_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("next");
        QTest::newRow("month from 31 January") << "month"
                                               << "2011-01-31"
                                               << "2011-02-28";
        QTest::newRow("month in a leap year") << "month"
                                              << "2012-01-31"
                                              << "2012-02-29";
        QTest::newRow("quarter from 30 November") << "quarter"
                                                  << "2011-11-30"
                                                  << "2012-02-29";
        QTest::newRow("year from 29 February") << "year"
                                               << "2012-02-29"
                                               << "2013-02-28";
        QTest::newRow("ten days") << "10days"
                                  << "2011-01-25"
                                  << "2011-02-04";
        QTest::newRow("fifteen days") << "15days"
                                      << "2011-12-20"
                                      << "2012-01-04";
        QTest::newRow("day") << "day"
                             << "2011-12-31"
                             << "2012-01-01";
    }
    void nextDate()
    {
        QFETCH(QString, period);
        QFETCH(QString, date);
        QFETCH(QString, next);
        const Outcome outcome =
            lendctl({"next-date", "--period", period, QStringLiteral("--date=") + date});
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.out, next + u'\n');
    }

    // Every row must fail with status 2, print nothing on the output, and write one error line
    // that names the word, option or value in the second column.
    void badArguments_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("named"); // what the one-line error must name
        const QString schedule = QString::fromUtf8(kEqualPrincipalLoan);
        QTest::newRow("no command") << ""
                                    << "缺少命令";
        QTest::newRow("unknown command") << "frob"
                                         << "frob";
        QTest::newRow("unknown option") << schedule + " --frob 1"
                                        << "--frob";
        QTest::newRow("short option") << schedule + " -x"
                                      << "-x";
        // --period is the last word, so it has no value to take.
        QTest::newRow("missing value") << "next-date --date 2011-01-01 --period"
                                       << "--period";
        QTest::newRow("missing option") << "next-date --period month"
                                        << "--date";
        // The base schedule already sets --rate 1, so a second --rate repeats it.
        QTest::newRow("repeated option") << schedule + " --rate 2"
                                         << "--rate";
        QTest::newRow("extra word") << schedule + " more"
                                    << "more";
        QTest::newRow("value on a switch") << schedule + " --tiered=yes"
                                           << "--tiered";
        QTest::newRow("bad number")
            << "schedule --plan annuity --amount 12,000 --start 2011-01-15 --end 2011-04-15 "
               "--rate-type month --rate 1"
            << "12,000";
        // Text that parses as infinite is refused like any other bad number.
        QTest::newRow("infinite number")
            << "schedule --plan annuity --amount inf --start 2011-01-15 --end 2011-04-15 "
               "--rate-type month --rate 1"
            << "inf";
        QTest::newRow("bad date") << "next-date --period month --date 2011-02-30"
                                  << "2011-02-30";
        QTest::newRow("date in another form") << "next-date --period month --date 15/01/2011"
                                              << "15/01/2011";
        QTest::newRow("unknown plan") << "schedule --plan weekly --amount 1 --start 2011-01-15 "
                                         "--end 2011-04-15 --rate-type month --rate 1"
                                      << "weekly";
        QTest::newRow("unknown rate type") << "next-date --period fortnight --date 2011-01-01"
                                           << "fortnight";
        // A count of 0 and a count of 1000 are both outside the accepted range and are named as
        // --count.
        QTest::newRow("count 0") << schedule + " --count 0"
                                 << "--count";
        QTest::newRow("count 1000") << schedule + " --count 1000"
                                    << "--count";
        QTest::newRow("count not a number") << schedule + " --count 3x"
                                            << "3x";
        QTest::newRow("annuity period not month")
            << "schedule --plan annuity --amount 1 --start 2011-01-15 --end 2011-04-15 "
               "--rate-type month --rate 1 --period quarter"
            << "--period";
        QTest::newRow("unknown format") << schedule + " --format xml"
                                        << "xml";
        // The hour 25 makes --now invalid, and this is reported although --now comes before the
        // command word.
        QTest::newRow("bad --now")
            << "--now 2011-01-01T25:00:00 next-date --period day --date 2011-01-01"
            << "--now";
        QTest::newRow("tiered interest without loan amount")
            << "interest --rate-type month --principal 1 --from 2011-01-01 --to 2011-02-01 "
               "--rate 1 --tiered"
            << "--loan-amount";
        QTest::newRow("loan amount without tiers")
            << "interest --rate-type month --principal 1 --from 2011-01-01 --to 2011-02-01 "
               "--rate 1 --loan-amount 5"
            << "--loan-amount";
        // A folder given both through --dir and as init's argument is refused rather than one of
        // them being chosen.
        QTest::newRow("init with two folders") << "--dir a init b"
                                               << "--dir";
        QTest::newRow("help on an unknown command") << "help frob"
                                                    << "frob";
        QTest::newRow("version with a command") << "init --version"
                                                << "--version";
    }
    void badArguments()
    {
        QFETCH(QString, command);
        QFETCH(QString, named);
        // SkipEmptyParts turns the empty row into an empty argument list rather than one empty
        // word.
        const Outcome outcome = lendctl(command.split(u' ', Qt::SkipEmptyParts));
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.out, QString());
        QVERIFY2(outcome.err.startsWith(QStringLiteral("lendctl: ")), qPrintable(outcome.err));
        // Exactly one newline, and it is at the end, so the error is a single line.
        QCOMPARE(outcome.err.count(u'\n'), 1);
        QVERIFY(outcome.err.endsWith(u'\n'));
        QVERIFY2(outcome.err.contains(named), qPrintable(outcome.err));
    }

    // help and --help must list every command; help schedule must name the listed plans, the ten-
    // and fifteen-day rate types, and --format.
    void help_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("mentioned");
        const QStringList commands{"init",     "interest", "next-date",
                                   "schedule", "help",     "--version"};
        QTest::newRow("help") << "help" << commands;
        QTest::newRow("--help") << "--help" << commands;
        QTest::newRow("help schedule") << "help schedule"
                                       << QStringList{"lendctl schedule",
                                                      "lump-sum",
                                                      "interest-first",
                                                      "equal-principal",
                                                      "equal-principal-advance",
                                                      "annuity",
                                                      "periodic-interest",
                                                      "periodic-interest-advance",
                                                      "fin-lump-sum",
                                                      "fin-periodic-interest",
                                                      "fin-periodic-interest-advance",
                                                      "10days",
                                                      "15days",
                                                      "--format"};
        QTest::newRow("schedule --help") << "schedule --help" << QStringList{"lendctl schedule"};
        // -h is accepted as help here, although short options are otherwise refused, as the -x row
        // of badArguments shows.
        QTest::newRow("init --help") << "init -h" << QStringList{"lendctl init [DIR]", "--dir"};
    }
    void help()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, mentioned);
        const Outcome outcome = lendctl(command.split(u' '));
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.err, QString());
        for (const QString &text : mentioned)
            QVERIFY2(outcome.out.contains(text), qPrintable(text));
    }

    void version_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("alone") << "--version";
        // --version still succeeds after --dir names a folder that does not exist.
        QTest::newRow("after a global option") << "--dir /nonexistent --version";
    }
    void version()
    {
        QFETCH(QString, command);
        const Outcome outcome = lendctl(command.split(u' '));
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.err, QString());
        // The expected text is built from the release and library version macros, one line each.
        QCOMPARE(outcome.out, QStringLiteral("lendctl " LEND_RELEASE "\n"
                                             "SQLite " LEND_SQLITE_VERSION "\n"
                                             "SQLCipher " LEND_SQLCIPHER_VERSION "\n"));
    }

    // The first init creates DB/ZYDB.dat holding one TPara row and copies the region database byte
    // for byte from the built program folder; the second, given the folder through --dir, reports
    // both files as existing and leaves the database's bytes unchanged.
    void initCreatesThenFindsTheFolder()
    {
        const QString folder = path(QStringLiteral("program"));
        const QString database = folder + QStringLiteral("/DB/ZYDB.dat");
        const QString region = folder + QStringLiteral("/DB/ZYDBSS.dat");

        const Outcome first = lendctl({"init", folder});
        QCOMPARE(first.err, QString());
        QCOMPARE(first.status, 0);
        QVERIFY(first.out.contains(QStringLiteral("已创建：") + database));
        QVERIFY(first.out.contains(QStringLiteral("已复制：") + region));
        {
            Database db = Database::open(database, AppSettings::databaseKey());
            Statement rows = db.prepare(QStringLiteral("SELECT count(*) FROM TPara"));
            QVERIFY(rows.step());
            QCOMPARE(rows.integer(0), qint64(1));
            QVERIFY(!RegionDatabase(region, AppSettings::databaseKey()).provinces().isEmpty());
        }
        const QByteArray made = contents(database);
        QCOMPARE(contents(region),
                 contents(builtProgramFolder() + QStringLiteral("/DB/ZYDBSS.dat")));

        const Outcome second = lendctl({"--dir", folder, "init"});
        QCOMPARE(second.status, 0);
        // The second run prints one 已存在 line per file, the database first.
        QCOMPARE(second.out, QStringLiteral("已存在：%1\n已存在：%2\n").arg(database, region));
        QCOMPARE(contents(database), made);
    }

    void initDefaultsToTheExecutableFolder()
    {
        const QString executable = path(QStringLiteral("bin"));
        writeFile(executable + QStringLiteral("/DB/ZYDBSS.dat"),
                  contents(builtProgramFolder() + QStringLiteral("/DB/ZYDBSS.dat")));
        // With no folder argument init works in the executable folder: the region file already
        // there is kept and reported as existing, while the database is created.
        const Outcome outcome = lendctl({"init"}, executable);
        QCOMPARE(outcome.status, 0);
        QVERIFY(QFileInfo::exists(executable + QStringLiteral("/DB/ZYDB.dat")));
        QVERIFY(outcome.out.contains(QStringLiteral("已存在：") + executable +
                                     QStringLiteral("/DB/ZYDBSS.dat")));
    }

    void initWithoutRegionSource()
    {
        const QString folder = path(QStringLiteral("program"));
        // The executable folder passed here is empty, so there is no region file to copy; init
        // still creates the database, then fails with status 1.
        const Outcome outcome = lendctl({"init", folder}, path(QStringLiteral("empty")));
        QCOMPARE(outcome.status, 1);
        QVERIFY(outcome.err.contains(QStringLiteral("找不到地区数据库")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/DB/ZYDB.dat")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/DB/ZYDBSS.dat")));
    }

    void initLeavesFilesItCannotOpen_data()
    {
        QTest::addColumn<bool>("wrongKey");
        QTest::newRow("key in the settings differs") << true;
        QTest::newRow("not a database") << false;
    }
    // Two kinds of file init cannot open: a database made with the default key after the settings
    // switch to another key, and a file of plain text. Either way init exits with 1 and names the
    // file on the error stream only, never the output. The file keeps its bytes and modification
    // time, and no .new file is left beside it.
    void initLeavesFilesItCannotOpen()
    {
        QFETCH(bool, wrongKey);
        const QString folder = path(QStringLiteral("program"));
        const QString database = folder + QStringLiteral("/DB/ZYDB.dat");
        if (wrongKey) {
            QCOMPARE(lendctl({"init", folder}).status, 0);
            setDatabaseKey("another-key");
        } else {
            writeFile(database, QByteArray("this is not a database file").repeated(100));
        }
        const QByteArray before = contents(database);
        // The modification time is compared as well, so rewriting the same bytes would also be
        // caught.
        const QDateTime modified = QFileInfo(database).lastModified();

        const Outcome outcome = lendctl({"init", folder});
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.err.contains(database), qPrintable(outcome.err));
        QVERIFY(!outcome.out.contains(database));
        QCOMPARE(contents(database), before);
        QCOMPARE(QFileInfo(database).lastModified(), modified);
        QVERIFY(!QFileInfo::exists(database + QStringLiteral(".new")));
    }

    void jsonString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("json");
        QTest::newRow("plain") << "abc"
                               << "\"abc\"";
        QTest::newRow("quotes") << "say \"hi\""
                                << "\"say \\\"hi\\\"\"";
        QTest::newRow("backslash") << "C:\\DB\\ZYDB.dat"
                                   << "\"C:\\\\DB\\\\ZYDB.dat\"";
        QTest::newRow("line breaks and tab") << "a\r\nb\tc"
                                             << "\"a\\r\\nb\\tc\"";
        QTest::newRow("other control character") << QString(u'\x01') << "\"\\u0001\"";
        QTest::newRow("Chinese as it is") << "借贷周期小于1月，请使用日利率！"
                                          << "\"借贷周期小于1月，请使用日利率！\"";
    }
    void jsonString()
    {
        QFETCH(QString, text);
        QFETCH(QString, json);
        QCOMPARE(cli::jsonString(text), json);
        // Embedding the result as a member value and parsing it back with Qt's JSON reader checks
        // that the escaping round-trips to the original text.
        const QJsonDocument parsed =
            QJsonDocument::fromJson(QStringLiteral("{\"s\":%1}").arg(json).toUtf8());
        QCOMPARE(parsed.object().value(QStringLiteral("s")).toString(), text);
    }

    // A field containing a quote, comma or line break is wrapped in quotes with inner quotes
    // doubled; amounts are written unrounded, so 0.1 + 0.2 prints as 0.30000000000000004, and the
    // header takes the first of each column's two names.
    void csvQuotesFieldsThatNeedIt()
    {
        cli::Rows rows;
        rows.columns = {{"Name", "名称"}, {"Total", "金额"}};
        rows.rows = {{cli::Cell::text("Wang \"Er\", Ltd."), cli::Cell::amount(0.1 + 0.2)},
                     {cli::Cell::text("two\nlines"), cli::Cell::amount(-5)}};
        QString text;
        QTextStream out(&text);
        cli::writeCsv(out, rows);
        // QTextStream buffers its writes, so it is flushed before the string is compared.
        out.flush();
        QCOMPARE(text, QStringLiteral("Name,Total\n\"Wang \"\"Er\"\", Ltd.\",0.30000000000000004\n"
                                      "\"two\nlines\",-5\n"));
    }
};

QTEST_GUILESS_MAIN(TestLendctl)
#include "tst_lendctl.moc"
