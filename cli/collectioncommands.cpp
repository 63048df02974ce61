/*
 * Defines the overdue-run, remind, giveup and delete commands. Each one opens the ledger database
 * from the context, does one store operation, and reports through writeOutcome. The report pairs a
 * sentence for people with named cells, so table, CSV and JSON show the same facts. Outcomes that
 * are not errors, such as a switched-off or already-done overdue run, exit with 0. A bill that is
 * not found, a refused deletion or a store failure exits with 1, and missing or unknown
 * positionals are usage errors.
 */
#include "cli/collectioncommands.h"

#include "cli/listoutput.h"
#include "cli/programdata.h"
#include "core/store/dailyreminder.h"
#include "core/store/giveupmark.h"
#include "core/store/ledgerstore.h"
#include "core/store/overdueinterestrun.h"
#include "core/store/parameterstore.h"
#include "core/store/recorddeletion.h"

namespace lend::cli {

namespace {

// Reads the time of the last overdue run from the stored parameters; when no parameters are saved
// there is none.
std::optional<DateTime> lastOverdueRun(Database &db)
{
    const std::optional<Parameters> parameters = ParameterStore(db).load();
    return parameters ? parameters->lastOverdueRun : std::nullopt;
}

QString lastRunText(const std::optional<DateTime> &when)
{
    return when ? when->toIsoDateTime() : QStringLiteral("无");
}

int runOverdueRun(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    Database db = openLedgerDatabase(context);
    OverdueInterestRun run(db, context.clock());
    // The last-run time is read after run() returns, so the report shows whatever the run left in
    // the parameters, not what was there before.
    const OverdueInterestRun::Outcome outcome = run.run();
    const std::optional<DateTime> lastRun = lastOverdueRun(db);

    QString state;
    QString sentence;
    // Each readiness maps to a fixed state word for machine output and a sentence for people. Only
    // the Due sentence mentions the line count, though lines is reported as a cell in every case.
    switch (outcome.readiness) {
    case OverdueInterestRun::Readiness::SwitchedOff:
        state = QStringLiteral("switched-off");
        sentence = QStringLiteral("逾期利息计算开关未打开（参数设置），没有计算");
        break;
    case OverdueInterestRun::Readiness::AlreadyRunToday:
        state = QStringLiteral("already-run-today");
        sentence =
            QStringLiteral("今天已计算过逾期利息（%1），没有再计算").arg(lastRunText(lastRun));
        break;
    case OverdueInterestRun::Readiness::Due:
        state = QStringLiteral("done");
        sentence =
            QStringLiteral("已按日利息生成逾期利息：%1 条贷款记录逾期未归还").arg(outcome.lines);
        break;
    }
    writeOutcome(context.out(), format, sentence,
                 {{QStringLiteral("state"), ListCell::text(state)},
                  {QStringLiteral("lines"), ListCell::integer(outcome.lines)},
                  {QStringLiteral("LastDKPdDate"), ListCell::dateTime(lastRun)}});
    return ExitSuccess;
}

int runRemind(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    Database db = openLedgerDatabase(context);
    // The lead days come from the database and are passed to count, so the counts and the quiet
    // sentence use the same figure.
    const int hintDays = reminderLeadDays(db);
    const DailyReminder::Counts counts = DailyReminder::count(db, context.clock(), hintDays);
    const bool shown = DailyReminder::shouldShow(counts);
    const QString message = DailyReminder::message(counts);
    // When nothing needs showing, the sentence reports the lead days instead, but the message text
    // is still included among the cells.
    const QString sentence =
        shown ? asLines(message)
              : QStringLiteral("没有需立即处理的贷款记录（提醒天数 %1）").arg(hintDays);
    writeOutcome(context.out(), format, sentence,
                 {{QStringLiteral("hintDays"), ListCell::integer(hintDays)},
                  {QStringLiteral("needAttention"), ListCell::integer(counts.needAttention)},
                  {QStringLiteral("dueToday"), ListCell::integer(counts.dueToday)},
                  {QStringLiteral("shown"), ListCell::flag(shown)},
                  {QStringLiteral("message"), ListCell::text(message)}});
    return ExitSuccess;
}

// Returns the positional word at `position`; too few words is a usage error naming which kind of
// bill is missing. More words than maxPositionals never reach this point, because parse already
// rejected them.
QString billOf(const Arguments &args, int position, const QString &what)
{
    if (args.positionals().size() <= position)
        throw UsageError(QStringLiteral("缺少%1单号 BILL").arg(what));
    return args.positionals().at(position);
}

int refuse(const Context &context, Format format, const QString &key, const QString &message)
{
    writeMessage(context.out(), format, key, message);
    return ExitFailure;
}

QString noSuchBill(const QString &what, const QString &billId)
{
    return QStringLiteral("找不到%1单：%2").arg(what, billId);
}

int runGiveUp(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    const QString billId = billOf(args, 0, QStringLiteral("贷款"));
    Database db = openLedgerDatabase(context);
    LoanStore loans(db, context.clock());
    const std::optional<qint64> id = loans.idOfBill(billId);
    // An unknown bill number and a number whose record cannot be loaded are both reported as not
    // found, with exit status 1 rather than a usage error.
    const std::optional<LoanRecord> loan = id ? loans.load(*id) : std::nullopt;
    if (!loan)
        return refuse(context, format, QStringLiteral("error"),
                      noSuchBill(QStringLiteral("贷款"), billId));

    // The new state is derived from the loaded one and then written by id; any nonzero state is
    // captioned as given up.
    const int state = GiveUpMark::toggled(loan->header.givenUp);
    GiveUpMark::setState(db, *id, state);
    const QString caption = state != 0 ? QStringLiteral("已放弃") : QStringLiteral("正常");
    writeOutcome(context.out(), format,
                 QStringLiteral("顾客[%1]的贷款记录 %2 现为：%3")
                     .arg(loan->header.clientName, billId, caption),
                 {{QStringLiteral("BillID"), ListCell::text(billId)},
                  {QStringLiteral("ClientName"), ListCell::text(loan->header.clientName)},
                  {QStringLiteral("SZStu"), ListCell::code(state, caption)}});
    return ExitSuccess;
}

int runDelete(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    if (args.positionals().isEmpty())
        throw UsageError(QStringLiteral("缺少记录种类：loan 或 financing"));
    // The kind must be exactly "loan" or "financing". Its position selects both the deletion kind
    // and the word used in messages.
    const QStringList kinds{QStringLiteral("loan"), QStringLiteral("financing")};
    const qsizetype index = kinds.indexOf(args.positionals().first());
    if (index < 0)
        throw UsageError(QStringLiteral("未知的记录种类：%1（可选 loan, financing）")
                             .arg(args.positionals().first()));
    const auto kind = index == 0 ? RecordDeletion::Kind::Loan : RecordDeletion::Kind::Financing;
    const QString what = index == 0 ? QStringLiteral("贷款") : QStringLiteral("拆借");
    const QString billId = billOf(args, 1, what);

    Database db = openLedgerDatabase(context);
    // The bill is looked up in the store of the chosen kind, so a loan bill number given as
    // financing is not found.
    const std::optional<qint64> id = kind == RecordDeletion::Kind::Loan
                                         ? LoanStore(db, context.clock()).idOfBill(billId)
                                         : FinancingStore(db, context.clock()).idOfBill(billId);
    if (!id)
        return refuse(context, format, QStringLiteral("error"), noSuchBill(what, billId));
    // Initialised to Refused, but every path either assigns the result of remove or returns, so
    // this value is only read after a real result.
    RecordDeletion::Result result = RecordDeletion::Result::Refused;
    try {
        result = RecordDeletion::remove(db, kind, *id);
    } catch (const StoreError &error) {
        context.err() << QStringLiteral("lendctl: %1（%2）")
                             .arg(RecordDeletion::failureText(), error.message())
                      << '\n';
        return ExitFailure;
    }
    if (result == RecordDeletion::Result::Refused)
        return refuse(context, format, QStringLiteral("refused"),
                      RecordDeletion::refusalText(kind));
    writeOutcome(context.out(), format, QStringLiteral("已删除%1单 %2 及其约定").arg(what, billId),
                 {{QStringLiteral("deleted"), ListCell::text(billId)}});
    return ExitSuccess;
}

} // namespace

QList<Command> collectionCommands()
{
    // One --format definition shared by all four commands.
    const OptionDef format = listFormatOption();

    Command overdue;
    overdue.name = QStringLiteral("overdue-run");
    overdue.synopsis = QStringLiteral("[--format table|csv|json]");
    overdue.summary = QStringLiteral("每日一次的逾期利息计算");
    overdue.details = QStringLiteral(
        "参数设置中的开关（YQLXCalc）打开、且今天（--now）尚未计算时，为约定日期在今天之前、\n"
        "分文未还的每笔约定按日利息计算逾期利息，并更新贷款的应还总额。\n"
        "开关未打开或今天已计算过时什么也不改；这两种情形退出状态也为 0。");
    overdue.options = {format};
    overdue.run = runOverdueRun;

    Command remind;
    remind.name = QStringLiteral("remind");
    remind.synopsis = QStringLiteral("[--format table|csv|json]");
    remind.summary = QStringLiteral("当日事务提醒：需立即处理和今日需跟踪的约定笔数");
    remind.details =
        QStringLiteral("需立即处理：未全还、约定日期在今天 + 提醒天数之前（含已逾期）的约定；\n"
                       "今日需跟踪：今天到期、分文未还的约定（只在有需立即处理的约定时才计）。");
    remind.options = {format};
    remind.run = runRemind;

    Command giveUp;
    giveUp.name = QStringLiteral("giveup");
    giveUp.synopsis = QStringLiteral("BILL [--format table|csv|json]");
    giveUp.summary = QStringLiteral("切换贷款的放弃标记（正常 ↔ 已放弃）并显示新的状态");
    giveUp.details = QStringLiteral(
        "已放弃的贷款的未还约定不再出现在催款日程和催款日程表中；再次执行则恢复为正常。");
    giveUp.options = {format};
    // giveup takes one positional word (the bill); delete takes two (the kind, then the bill).
    giveUp.maxPositionals = 1;
    giveUp.run = runGiveUp;

    Command remove;
    remove.name = QStringLiteral("delete");
    remove.synopsis = QStringLiteral("loan|financing BILL [--format table|csv|json]");
    remove.summary = QStringLiteral("删除一笔贷款或融资记录及其约定");
    remove.details = QStringLiteral(
        "有已归还（已支付）约定的记录不能删除，退出状态为 1；部分归还的约定不妨碍删除。\n"
        "附件不删除。");
    remove.options = {format};
    remove.maxPositionals = 2;
    remove.run = runDelete;

    return {overdue, remind, giveUp, remove};
}

} // namespace lend::cli
