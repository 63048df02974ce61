/*
 * Runs lendctl's demo command against a temporary program folder, then checks both what it printed
 * and what it wrote, counting the book with BookCensus. Each test gets a new temporary folder and
 * points XDG_CONFIG_HOME inside it, so the settings belong to that test alone. createDatabase must
 * run before demo in the cases that expect writing, and census reopens the database after the
 * command has finished with it.
 */
#include "cli/lendctl.h"
#include "core/common/appsettings.h"
#include "core/store/bookcensus.h"
#include "core/store/datafolder.h"

#include <QTemporaryDir>
#include <QTest>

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

// The value printed beside an item of the report table.
QString valueOf(const QString &table, const QString &item)
{
    // Lines are split on runs of spaces, so an item matches only on a line of exactly two cells,
    // label then value; a label containing a space never matches, and a missing item gives an
    // empty string.
    for (const QString &line : table.split(u'\n')) {
        const QStringList cells = line.split(u' ', Qt::SkipEmptyParts);
        if (cells.size() == 2 && cells.first() == item)
            return cells.last();
    }
    return {};
}

} // namespace

class TestDemoCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString folder() const { return m_dir->filePath(QStringLiteral("program")); }

    Outcome lendctl(const QString &line)
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        QStringList args = line.split(u' ', Qt::SkipEmptyParts);
        // Every run gets the test's folder and a fixed clock of 2025-06-30, the same date census
        // passes to BookCensus::take, so the printed overdue figures and the census count them as
        // of one day.
        args << QStringLiteral("--dir") << folder() << QStringLiteral("--now")
             << QStringLiteral("2025-06-30");
        outcome.status = cli::run(args, out, err, cli::Environment{folder()});
        return outcome;
    }

    void createDatabase() { DataFolder(folder()).openOrCreate(AppSettings::databaseKey()); }

    BookCensus census()
    {
        Database db = DataFolder(folder()).openExisting(AppSettings::databaseKey());
        return BookCensus::take(db, *Date::fromYmd(2025, 6, 30));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Settings are read from a config folder inside this test's temporary folder, so no
        // earlier test's settings reach this one.
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
    }

    void writesTheBookAndReportsIt()
    {
        createDatabase();
        const Outcome outcome = lendctl(
            QStringLiteral("demo --customers 20 --loans 60 --providers 6 --financing 8 --seed 9"));
        QCOMPARE(outcome.status, 0);
        const BookCensus book = census();
        QCOMPARE(book.customers, qint64(20));
        QCOMPARE(book.loans, qint64(60));
        QCOMPARE(book.providers, qint64(6));
        QCOMPARE(book.financing, qint64(8));
        QCOMPARE(valueOf(outcome.out, QStringLiteral("贷款")), QStringLiteral("60"));
        QCOMPARE(valueOf(outcome.out, QStringLiteral("还贷约定")), QString::number(book.loanLines));
        QCOMPARE(valueOf(outcome.out, QStringLiteral("其中已还清")),
                 QString::number(book.finishedLoans));
        QCOMPARE(valueOf(outcome.out, QStringLiteral("其中逾期未还")),
                 QString::number(book.overdueLines));
        QVERIFY(outcome.err.isEmpty()); // no progress lines for a small book
    }

    void refusesADatabaseWithLoans()
    {
        createDatabase();
        QCOMPARE(lendctl(QStringLiteral("demo --loans 10 --customers 5")).status, 0);
        const BookCensus before = census();
        const Outcome second = lendctl(QStringLiteral("demo --loans 10 --customers 5 --seed 2"));
        QCOMPARE(second.status, 1);
        QVERIFY(second.err.contains(QStringLiteral("演示账本只写入空的数据库")));
        // The refused second run must leave every count exactly as the first run wrote it.
        QVERIFY(census() == before);
    }

    void refusesAMissingDatabase()
    {
        const Outcome outcome = lendctl(QStringLiteral("demo"));
        QCOMPARE(outcome.status, 1);
        QVERIFY(outcome.err.contains(QStringLiteral("lendctl init")));
    }

    void wrongCommandLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("loans without customers") << "demo --customers 0 --loans 3";
        QTest::newRow("not a number") << "demo --loans many";
        QTest::newRow("negative") << "demo --providers -1";
        QTest::newRow("positional word") << "demo extra";
    }

    void wrongCommandLines()
    {
        QFETCH(QString, line);
        createDatabase();
        const Outcome outcome = lendctl(line);
        QCOMPARE(outcome.status, 2);
        QVERIFY(!outcome.err.isEmpty());
        // Each wrong line exits with 2 and writes no customer, unlike the refusals above, which
        // come after parsing and exit with 1.
        QCOMPARE(census().customers, qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestDemoCommands)
#include "tst_democommands.moc"
