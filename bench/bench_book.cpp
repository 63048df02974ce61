// The main window's queries, the daily overdue-interest run and a backup on a large demo book,
// each against a floor: one plain scan of the loan agreement lines for the queries and the run,
// a plain copy of the database file for the backup. Every operation is the median of several
// runs; the summary gives its ratio to its floor and the process's peak memory after it.
//
//   bench_book --book DIR --today YYYY-MM-DD [benchmark options]
//
// DIR is a program folder holding the book in DB/ (bench/run_benchmarks.sh makes it with
// lendctl demo); the benchmarks work on a copy of it, so the book stays as it was made.
#include "core/common/appsettings.h"
#include "core/common/fileops.h"
#include "core/services/backupservice.h"
#include "core/store/ageingreportquery.h"
#include "core/store/bookcensus.h"
#include "core/store/collectioncalendarquery.h"
#include "core/store/datafolder.h"
#include "core/store/financingduelistquery.h"
#include "core/store/financinglistquery.h"
#include "core/store/financingreportquery.h"
#include "core/store/fundpositionquery.h"
#include "core/store/liquidityquery.h"
#include "core/store/loanduelistquery.h"
#include "core/store/loanlistquery.h"
#include "core/store/loanreportquery.h"
#include "core/store/overdueinterestrun.h"
#include "core/store/parameterstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace lend;

namespace {

// The working copy of the book and the day it was made for.
struct Book
{
    Date today;
    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<DataFolder> folder;
    std::unique_ptr<Database> db;
    std::unique_ptr<FixedClock> clock;
};
Book g_book;

constexpr const char *kLineScan = "FullScanOfLoanLines";
constexpr const char *kFileCopy = "FileCopyOfDatabase";

struct Operation
{
    std::string name;
    std::string floor; // empty for a floor itself
};
std::vector<Operation> g_operations;

long peakKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Registers one operation, run `runs` times once each; the summary takes the median.
void add(const std::string &name, const std::string &floor, int runs,
         std::function<void(benchmark::State &)> body)
{
    g_operations.push_back({name, floor});
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State &state) { body(state); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(runs)
        ->DisplayAggregatesOnly(true);
}

template <typename Rows> void countRows(benchmark::State &state, const Rows &rows)
{
    state.counters["rows"] = static_cast<double>(rows.size());
}

// --- Floors -------------------------------------------------------------------------------

void registerFloors()
{
    add(kLineScan, {}, 7, [](benchmark::State &state) {
        for (auto _ : state) {
            const LineScan scan = LineScan::loanLines(*g_book.db);
            benchmark::DoNotOptimize(scan.principal + scan.interest);
            state.counters["rows"] = static_cast<double>(scan.lines);
        }
    });
    add(kFileCopy, {}, 3, [](benchmark::State &state) {
        const QString copy = g_book.work->filePath(QStringLiteral("copy.dat"));
        for (auto _ : state) {
            copyFileTo(g_book.folder->databaseFile(), copy);
            state.PauseTiming();
            QFile::remove(copy);
            state.ResumeTiming();
        }
    });
}

// --- Registration of the operations, one function per group of query classes. A new query
// of core/store gets its line in the group it belongs to, or a group of its own listed in
// registerOperations(); its floor is the line scan unless it copies files or, for the start,
// is the list it ends with. -------------------------------------------------------------------

void registerLists()
{
    add("LoanList", kLineScan, 5, [](benchmark::State &state) {
        for (auto _ : state)
            countRows(state, LoanListQuery(*g_book.db, *g_book.clock).run(LoanListFilter{}));
    });
    add("LoanListAll", kLineScan, 5, [](benchmark::State &state) {
        LoanListFilter filter;
        filter.status = LoanStatusFilter::All;
        filter.includeGivenUp = true;
        for (auto _ : state)
            countRows(state, LoanListQuery(*g_book.db, *g_book.clock).run(filter));
    });
    add("FinancingList", kLineScan, 5, [](benchmark::State &state) {
        for (auto _ : state)
            countRows(state,
                      FinancingListQuery(*g_book.db, *g_book.clock).run(FinancingListFilter{}));
    });
}

void registerDueLists()
{
    add("LoanDueListOfMonth", kLineScan, 5, [](benchmark::State &state) {
        const DueListFilter filter{dueRangeThisMonth(g_book.today), true, {}};
        for (auto _ : state)
            countRows(state, LoanDueListQuery(*g_book.db).run(filter));
    });
    add("FinancingDueListOfMonth", kLineScan, 5, [](benchmark::State &state) {
        const DueListFilter filter{dueRangeThisMonth(g_book.today), true, {}};
        for (auto _ : state)
            countRows(state, FinancingDueListQuery(*g_book.db).run(filter));
    });
    add("CalendarMonth", kLineScan, 5, [](benchmark::State &state) {
        for (auto _ : state) {
            const CalendarMonth month = CollectionCalendarQuery(*g_book.db, *g_book.clock)
                                            .run(g_book.today.year(), g_book.today.month());
            state.counters["rows"] = static_cast<double>(month.dueSummaryList.size());
        }
    });
}

void registerReports()
{
    const ReportFilter filter{g_book.today, {}};
    add("LoanReport", kLineScan, 5, [filter](benchmark::State &state) {
        for (auto _ : state)
            countRows(state, LoanReportQuery(*g_book.db).run(filter));
    });
    add("FinancingReport", kLineScan, 5, [filter](benchmark::State &state) {
        for (auto _ : state)
            countRows(state, FinancingReportQuery(*g_book.db).run(filter));
    });
    add("FundPosition", kLineScan, 5, [](benchmark::State &state) {
        for (auto _ : state)
            countRows(state, FundPositionQuery(*g_book.db).run(g_book.today));
    });
    add("AgeingReport", kLineScan, 5, [](benchmark::State &state) {
        for (auto _ : state)
            countRows(state, AgeingReportQuery(*g_book.db).run(g_book.today));
    });
    // The page's default range: the 30 days after the base date; and a whole year.
    for (const int days : {30, 365}) {
        add("Liquidity" + std::to_string(days) + "Days", kLineScan, 5,
            [days](benchmark::State &state) {
            const DateRange range{g_book.today.addDays(1), g_book.today.addDays(days)};
            for (auto _ : state)
                countRows(state, LiquidityQuery(*g_book.db).run(range).days);
        });
    }
}

// What the program does from its start to a filled loan list, beside the list's own query:
// opening the data folder (key derivation, structure check), the parameters, whether the
// day's overdue run is due, then the default loan list. The window's grid is measured by
// bench_datagrid.
void registerStart()
{
    add("StartToLoanList", "LoanList", 5, [](benchmark::State &state) {
        for (auto _ : state) {
            Database db = g_book.folder->openExisting(AppSettings::databaseKey());
            benchmark::DoNotOptimize(ParameterStore(db).load());
            benchmark::DoNotOptimize(OverdueInterestRun(db, *g_book.clock).readiness());
            countRows(state, LoanListQuery(db, *g_book.clock).run(LoanListFilter{}));
        }
    });
}

// Changes the working copy: registered after every query.
void registerDailyRun()
{
    add("OverdueInterestRun", kLineScan, 5, [](benchmark::State &state) {
        for (auto _ : state) {
            state.PauseTiming();
            // The day after the last run, so that the run is due and every overdue line is
            // charged anew.
            const std::optional<Parameters> parameters = ParameterStore(*g_book.db).load();
            const Date last =
                parameters->lastOverdueRun ? parameters->lastOverdueRun->date() : g_book.today;
            const FixedClock clock(DateTime(std::max(last.addDays(1), g_book.today), 9 * 3600));
            state.ResumeTiming();
            state.counters["rows"] = OverdueInterestRun(*g_book.db, clock).run().lines;
        }
    });
}

void registerBackup()
{
    add("Backup", kFileCopy, 3, [](benchmark::State &state) {
        const QString target = g_book.work->filePath(QStringLiteral("book.JDBK"));
        for (auto _ : state) {
            const ServiceOutcome outcome =
                BackupService(*g_book.folder, *g_book.db, AppSettings::databaseKey())
                    .create(target);
            if (!outcome.ok)
                state.SkipWithError(outcome.reason.toStdString().c_str());
            state.PauseTiming();
            QFile::remove(target);
            state.ResumeTiming();
        }
    });
}

void registerOperations()
{
    registerFloors();
    registerLists();
    registerDueLists();
    registerReports();
    registerStart();
    registerDailyRun();
    registerBackup();
}

// --- Summary ------------------------------------------------------------------------------

// Prints as the console reporter does and keeps each operation's median and the peak memory
// after it. The ratio compares wall times; the processor time is shown beside them because a
// busy machine stretches wall time.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    struct Result
    {
        double medianMs = 0; // wall time
        double cpuMs = 0;
        long peakKib = 0;
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.aggregate_name != "median")
                continue;
            const double toMs = 1000 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_results[run.run_name.function_name] = {run.GetAdjustedRealTime() * toMs,
                                                     run.GetAdjustedCPUTime() * toMs, peakKib()};
        }
    }

    void printSummary() const
    {
        std::printf("\n%-26s %12s %12s  %-20s %8s  %12s\n", "operation", "median ms", "cpu ms",
                    "floor", "ratio", "peak MiB");
        for (const Operation &op : g_operations) {
            const auto result = m_results.find(op.name);
            if (result == m_results.end())
                continue;
            const auto floor = m_results.find(op.floor);
            const double ratio =
                floor == m_results.end() ? 1.0 : result->second.medianMs / floor->second.medianMs;
            std::printf("%-26s %12.1f %12.1f  %-20s %8.2f  %12.1f\n", op.name.c_str(),
                        result->second.medianMs, result->second.cpuMs,
                        op.floor.empty() ? "(floor)" : op.floor.c_str(), ratio,
                        result->second.peakKib / 1024.0);
        }
        std::printf("peak memory of the process: %.1f MiB\n", peakKib() / 1024.0);
    }

private:
    std::map<std::string, Result> m_results;
};

// Copies the book's DB/ into a fresh folder beside it and opens it as the program would.
void openWorkingCopy(const QString &bookFolder)
{
    const DataFolder source(bookFolder);
    g_book.work = std::make_unique<QTemporaryDir>(
        QDir(bookFolder).absoluteFilePath(QStringLiteral("../work-XXXXXX")));
    if (!g_book.work->isValid())
        throw std::runtime_error("cannot create a working folder beside the book");
    g_book.folder = std::make_unique<DataFolder>(g_book.work->path());
    QDir().mkpath(g_book.folder->dbFolder());
    for (const QString &name : QDir(source.dbFolder()).entryList(QDir::Files))
        copyFileTo(source.dbFolder() + name, g_book.folder->dbFolder() + name);
    g_book.db = std::make_unique<Database>(g_book.folder->openExisting(AppSettings::databaseKey()));
    g_book.clock = std::make_unique<FixedClock>(DateTime(g_book.today, 9 * 3600));
}

// Takes --book and --today out of the arguments, leaving Google Benchmark's own.
bool readOwnOptions(int &argc, char **argv, QString &book)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--book" || arg == "--today") && i + 1 < argc) {
            const QString value = QString::fromLocal8Bit(argv[++i]);
            if (arg == "--book")
                book = value;
            else if (const auto day = Date::parseIso(value))
                g_book.today = *day;
            else
                return false;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return !book.isEmpty() && g_book.today != Date();
}

} // namespace

int main(int argc, char **argv)
{
    QString book;
    if (!readOwnOptions(argc, argv, book)) {
        std::fprintf(stderr,
                     "usage: bench_book --book DIR --today YYYY-MM-DD [benchmark options]\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    int status = 0;
    try {
        openWorkingCopy(book);
        registerOperations();
        SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                       : benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printSummary();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_book: %s\n", error.what());
        status = 1;
    }
    // The connection closes inside main: SQLCipher releases its memory in an exit handler.
    g_book = Book();
    benchmark::Shutdown();
    return status;
}
