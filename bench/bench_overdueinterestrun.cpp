// The daily overdue-interest run on a book of 2.4 million agreement lines, beside a full scan
// of TDKYDDetail. The book is generated once into a folder under the system's temporary folder
// (LEND_BENCH_DIR overrides it) and reused by later runs.
#include "core/common/appsettings.h"
#include "core/common/clock.h"
#include "core/store/datafolder.h"
#include "core/store/overdueinterestrun.h"
#include "core/store/parameterstore.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace lend;

namespace {

constexpr int kLoans = 200000;
constexpr int kLinesPerLoan = 12; // 2.4 million lines
const Date kToday = *Date::fromYmd(2025, 1, 1);

QString key()
{
    return QString::fromLatin1(AppSettings::kDefaultDatabaseKey);
}

QString benchFolder()
{
    const QByteArray configured = qgetenv("LEND_BENCH_DIR");
    return configured.isEmpty() ? QDir::tempPath() + QStringLiteral("/lend-bench-overdue")
                                : QString::fromLocal8Bit(configured);
}

// Monthly instalments from a start spread over two years up to today: about half of the lines
// lie before today; of those, one in three is still unpaid, the rest repaid.
void generateBook(Database &db)
{
    Transaction tx(db);
    Statement loan = db.prepare(QStringLiteral(
        "INSERT INTO TDKMain (BillID, ClientID, LLType, LLRate, YingHTotal, YiHTotal, FinStu, "
        "SZStu) VALUES (?, ?, ?, ?, ?, 0, 0, 0)"));
    Statement line = db.prepare(QStringLiteral(
        "INSERT INTO TDKYDDetail (MainID, BillID, SortIdx, YDDate, BJLift, PayBJ, PayLX, "
        "PayTotal, GHStu, GHTotal, GHBJ, GHLX, NeedGH, YCGHLX, YCGHLXGHStu) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"));
    for (int i = 0; i < kLoans; ++i) {
        const QString bill = QStringLiteral("D%1").arg(i, 12, 10, QLatin1Char('0'));
        loan.bind(1, bill).bind(2, i % 5000 + 1).bind(3, i % 6).bind(4, 1.5).bind(5, 12600.0);
        loan.exec();
        loan.reset();
        const qint64 loanId = db.lastInsertId();
        const Date start = kToday.addDays(-(i % 730));
        for (int k = 1; k <= kLinesPerLoan; ++k) {
            const Date due = start.addDays(30 * k);
            const bool past = due < kToday;
            const int state = past ? ((i + k) % 3 == 0 ? 0 : 1) : 0;
            line.bind(1, loanId).bind(2, bill).bind(3, k).bind(4, due).bind(5, 10000.0);
            line.bind(6, 1000.0).bind(7, 50.0).bind(8, 1050.0).bind(9, state);
            line.bind(10, state == 1 ? 1050.0 : 0.0).bind(11, state == 1 ? 1000.0 : 0.0);
            line.bind(12, state == 1 ? 50.0 : 0.0).bind(13, state == 1 ? 0.0 : 1050.0);
            line.exec();
            line.reset();
        }
    }
    db.execScript(QStringLiteral("UPDATE TPara SET YQLXCalc = 1"));
    tx.commit();
}

Database openBook()
{
    const DataFolder folder(benchFolder());
    const QString ready = folder.programPath() + QStringLiteral("book-ready");
    if (!QFile::exists(ready)) {
        QDir(folder.programPath()).removeRecursively();
        Database db = folder.openOrCreate(key());
        generateBook(db);
        QFile marker(ready);
        marker.open(QIODevice::WriteOnly);
    }
    return folder.openExisting(key());
}

void BM_FullScanOfLines(benchmark::State &state)
{
    Database db = openBook();
    for (auto _ : state) {
        Statement scan = db.prepare(QStringLiteral("SELECT * FROM TDKYDDetail"));
        qint64 rows = 0;
        double sum = 0;
        while (scan.step()) {
            sum += scan.real(7);
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = static_cast<double>(rows);
    }
}

void BM_OverdueInterestRun(benchmark::State &state)
{
    Database db = openBook();
    for (auto _ : state) {
        state.PauseTiming();
        // The day after the book's last run, so that every overdue line really changes.
        const std::optional<Parameters> parameters = ParameterStore(db).load();
        const Date last = parameters->lastOverdueRun ? parameters->lastOverdueRun->date() : kToday;
        FixedClock clock(DateTime(last.addDays(1), 9 * 3600));
        state.ResumeTiming();
        const auto outcome = OverdueInterestRun(db, clock).run();
        state.counters["lines"] = outcome.lines;
    }
}

} // namespace

BENCHMARK(BM_FullScanOfLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverdueInterestRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
