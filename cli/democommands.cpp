/*
 * Defines the demo command, which writes a generated book into an existing, empty database.
 * runDemo reads the four sizes and the seed, and checks the sizes with DemoBook::sizeRefusal
 * before touching the program folder. It then opens the existing database and stops if
 * DemoBook::refusal objects. Otherwise it generates the book, writing progress to the error
 * stream, and prints a BookCensus table on the output stream. kSizeOptions drives both option
 * parsing in sizeOf and option registration in demoCommands.
 */
#include "cli/democommands.h"

#include "cli/output.h"
#include "core/common/appsettings.h"
#include "core/store/bookcensus.h"
#include "core/store/datafolder.h"
#include "core/store/demobook.h"

#include <limits>

namespace lend::cli {

namespace {

// The upper bound passed to args.integer for every size option, so each count lies between 0 and
// ten million.
constexpr int kMaxRecords = 10'000'000;

struct SizeOption
{
    const char *name;
    int DemoSize::*field;
    int fallback;
    const char *help;
};

// Each entry gives the option name, the DemoSize member it fills, the default used when the option
// is absent, and its help text.
const SizeOption kSizeOptions[] = {
    {"customers", &DemoSize::customers, 50, "客户数，默认 50"},
    {"loans", &DemoSize::loans, 300, "贷款笔数，默认 300（平均每笔约 12 条还贷约定）"},
    {"providers", &DemoSize::providers, 10, "资金方数，默认 10"},
    {"financing", &DemoSize::financing, 20, "融资笔数，默认 20"},
};

// Each size comes from its option when set, otherwise from the entry's fallback, so no option at
// all gives 50/300/10/20.
DemoSize sizeOf(const Arguments &args)
{
    DemoSize size;
    for (const SizeOption &option : kSizeOptions) {
        const QString name = QString::fromLatin1(option.name);
        size.*option.field =
            args.isSet(name) ? args.integer(name, 0, kMaxRecords) : option.fallback;
    }
    return size;
}

// About ten lines on the error stream for each kind of which there are many, so that a large
// book shows it is alive; a small one is written without them.
DemoBook::Progress progressTo(QTextStream &err)
{
    // The callback captures err by reference, so the stream must outlive generation; runDemo
    // passes context.err() and uses it within the same call.
    return [&err](const QString &kind, qint64 done, qint64 total) {
        const qint64 tenth = total / 10;
        // total is tested first, so for totals under 10000 the modulo by tenth, which may be zero,
        // is never evaluated. Example: total 25000 gives tenth 2500 and lines at 2500, 5000, …,
        // 25000. Total 10005 gives tenth 1000, lines at 1000 to 10000, and a final line at 10005.
        if (total >= 10000 && (done % tenth == 0 || done == total)) {
            err << QStringLiteral("%1 %2/%3").arg(kind).arg(done).arg(total) << '\n';
            // Flushed at once, so each progress line shows while generation is still running.
            err.flush();
        }
    };
}

// A two-column item/value table: counts come first as integer cells, then sums as amount cells.
Rows censusRows(const BookCensus &c)
{
    Rows rows;
    rows.columns = {{QStringLiteral("item"), QStringLiteral("项目")},
                    {QStringLiteral("value"), QStringLiteral("数值")}};
    const auto count = [&rows](const char *item, qint64 value) {
        rows.rows.append({Cell::text(QString::fromUtf8(item)), Cell::integer(value)});
    };
    const auto amount = [&rows](const char *item, double value) {
        rows.rows.append({Cell::text(QString::fromUtf8(item)), Cell::amount(value)});
    };
    count("客户", c.customers);
    count("客户联系人", c.contacts);
    count("资金方分类", c.providerClasses);
    count("资金方", c.providers);
    count("其中自有资金", c.ownFundProviders);
    count("贷款", c.loans);
    count("其中已还清", c.finishedLoans);
    count("其中已放弃", c.givenUpLoans);
    count("还贷约定", c.loanLines);
    count("其中逾期未还", c.overdueLines);
    count("其中部分还", c.partlyRepaidLines);
    count("其中有延期利息", c.lateInterestLines);
    count("其中提前还贷", c.earlyRepaidLines);
    count("融资", c.financing);
    count("其中已付完", c.settledFinancing);
    count("付息约定", c.financingLines);
    amount("贷款金额合计", c.loanPrincipal);
    amount("应还总额合计", c.dueTotal);
    amount("已还金额合计", c.repaidTotal);
    amount("延期利息合计", c.lateInterest);
    amount("融资金额合计", c.financingPrincipal);
    return rows;
}

int runDemo(const Arguments &args, const Context &context)
{
    const DemoSize size = sizeOf(args);
    if (const auto refused = DemoBook::sizeRefusal(size))
        throw UsageError(*refused);
    // The seed is limited to 0 to INT_MAX and defaults to 1, so an identical seed and date
    // reproduce the same book.
    const quint64 seed =
        args.isSet(QStringLiteral("seed"))
            ? quint64(args.integer(QStringLiteral("seed"), 0, std::numeric_limits<int>::max()))
            : 1;
    const DataFolder folder(context.programFolder());
    // The database must already exist; openExisting is used instead of creating one, so init has
    // to run first.
    if (!folder.databaseExists()) {
        context.err() << QStringLiteral("lendctl: 找不到数据库：%1（先运行 lendctl init）")
                             .arg(folder.databaseFile())
                      << '\n';
        return ExitFailure;
    }
    Database db = folder.openExisting(AppSettings::databaseKey());
    if (const auto refused = DemoBook::refusal(db)) {
        context.err() << QStringLiteral("lendctl: ") << *refused << '\n';
        return ExitFailure;
    }
    // One date is used for both generation and the census, so the census classifies the generated
    // lines against the same day.
    const Date today = context.clock().today();
    DemoBook::generate(db, size, seed, today, progressTo(context.err()));
    writeTable(context.out(), censusRows(BookCensus::take(db, today)));
    return ExitSuccess;
}

} // namespace

QList<Command> demoCommands()
{
    Command demo;
    demo.name = QStringLiteral("demo");
    demo.synopsis =
        QStringLiteral("[--customers N] [--loans N] [--providers N] [--financing N] [--seed S]");
    demo.summary = QStringLiteral("在空的数据库中写入一套演示账本（客户、资金方、贷款、融资）");
    demo.details = QStringLiteral(
        "贷款分布在 --now 之前的五年内，七种还款方式、六种利率类别都有；有按期归还、逾期、部分还、\n"
        "提前还贷、已放弃和已还清的贷款。同一 --seed 与 --now 得到同一套账本。\n"
        "数据库须已存在（lendctl init）且没有客户、资金方、贷款和融资记录，否则退出状态为 1。");
    for (const SizeOption &option : kSizeOptions)
        demo.options.append({QString::fromLatin1(option.name), QStringLiteral("N"),
                             QString::fromUtf8(option.help)});
    demo.options.append(
        {QStringLiteral("seed"), QStringLiteral("S"), QStringLiteral("随机种子，默认 1")});
    demo.run = runDemo;
    return {demo};
}

} // namespace lend::cli
