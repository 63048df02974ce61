/*
 * Defines the calculator commands interest, next-date and schedule. Each reads its options through
 * Arguments, calls ledger arithmetic and prints to the context's output. schedule takes the
 * longest path: it picks a plan entry by name and fills PlanTerms. It then builds the plan's
 * parameters, applies the --period/--count choices, asks the plan whether it refuses the terms,
 * and fills an empty Schedule. Finally it prints the lines together with rate figures from
 * scheduleRates. Usage problems surface as UsageError from the readers, while plan errors and
 * refusals are printed and end with exit status 1.
 */
#include "cli/calculatorcommands.h"

#include "cli/ledgeroutput.h"
#include "cli/output.h"
#include "cli/planoptions.h"
#include "cli/programdata.h"
#include "cli/sharedoptions.h"
#include "core/common/money.h"
#include "core/ledger/interestrules.h"
#include "core/ledger/planerror.h"
#include "core/ledger/scheduledates.h"
#include "core/store/lprstore.h"

namespace lend::cli {

namespace {

// The six column keys are the same for both kinds of record and only the titles change with
// `financing`, so CSV and JSON keep one set of keys. Each agreement line becomes one row; its
// instalment is shown with a label but kept as an integer cell.
Rows scheduleRows(const Schedule &schedule, bool financing)
{
    const QStringList titles =
        financing ? QStringList{QStringLiteral("付息批次"), QStringLiteral("约定付息日期"),
                                QStringLiteral("融资本金"), QStringLiteral("支付本金"),
                                QStringLiteral("支付利息"), QStringLiteral("应付金额")}
                  : QStringList{QStringLiteral("还贷期次"), QStringLiteral("约定归还日期"),
                                QStringLiteral("贷款本金"), QStringLiteral("归还本金"),
                                QStringLiteral("归还利息"), QStringLiteral("应还款额")};
    const QStringList keys{QStringLiteral("SortIdx"), QStringLiteral("YDDate"),
                           QStringLiteral("BJLift"),  QStringLiteral("PayBJ"),
                           QStringLiteral("PayLX"),   QStringLiteral("PayTotal")};
    Rows rows;
    for (qsizetype c = 0; c < keys.size(); ++c)
        rows.columns.append({keys.at(c), titles.at(c)});
    for (const AgreementLine &line : schedule.lines()) {
        rows.rows.append(
            {Cell::integer(line.instalment, QStringLiteral("第%1期").arg(line.instalment)),
             Cell::text(line.dueDate.toIso()), Cell::amount(line.principalBefore),
             Cell::amount(line.principalDue), Cell::amount(line.interestDue),
             Cell::amount(line.amountDue)});
    }
    return rows;
}

// The rate figures of a new record under the plan: a loan's with its legal cap, a financing
// record's nominal rate and effective cost.
struct ScheduleRates
{
    // Named rate figures in print order; in JSON each one becomes a member keyed by its Field key.
    QList<Field> fields;
    // Set only for a loan, from rateCapWarning; a financing record never carries one.
    std::optional<QString> warning;
};

void writeSchedule(QTextStream &out, Format format, const Schedule &schedule, Date end,
                   bool financing, const ScheduleRates &rates)
{
    const Rows rows = scheduleRows(schedule, financing);
    // Only the table form carries the end date, the rate fields and the warning. CSV writes the
    // rows alone. JSON adds end and the rate fields as members next to lines, without the warning.
    switch (format) {
    case Format::Table:
        writeTable(out, rows);
        out << QStringLiteral("到期日期：") << end.toIso() << '\n';
        writeFields(out, rates.fields);
        if (rates.warning)
            out << asLines(*rates.warning) << '\n';
        break;
    case Format::Csv:
        writeCsv(out, rows);
        break;
    case Format::Json: {
        QList<QPair<QString, QString>> members{{QStringLiteral("lines"), jsonArray(rows)},
                                               {QStringLiteral("end"), jsonString(end.toIso())}};
        for (const Field &f : rates.fields)
            members.append({f.key, f.value.json()});
        out << jsonObject(members) << '\n';
        break;
    }
    }
}

// The LPR history of the data folder given with --dir; without one, the published rates.
LprHistory lprHistoryOf(const Context &context)
{
    // The database is opened only when --dir was given and the data folder there already has one,
    // so a plain calculation needs no ledger database.
    if (!context.programFolderGiven() || !dataFolderOf(context).databaseExists())
        return LprHistory(publishedLpr());
    Database db = openLedgerDatabase(context);
    return LprStore(db, context.clock()).history();
}

ScheduleRates scheduleRates(const PlanTerms &terms, const Schedule &schedule, bool financing,
                            const Context &context)
{
    // The cash flows come from the start date, the amount and the lines just computed, so the
    // rates describe the schedule as built rather than only the stated rate.
    const std::vector<CashFlow> flows = scheduleCashFlows(terms.start, terms.amount, schedule);
    if (financing) {
        FinancingRates rates;
        rates.annualRate = nominalAnnualRate(terms.rateType, terms.rate);
        if (const auto effective = xirr(flows))
            rates.effectiveAnnualRate = *effective * 100;
        return {financingRateFields(rates), std::nullopt};
    }
    const RateCheck check =
        checkRate(terms.rateType, terms.rate, terms.start, flows, lprHistoryOf(context));
    return {rateCheckFields(check), rateCapWarning(check)};
}

// Prints the interest of one span at full precision through shortestText. --tiered and
// --loan-amount must come together: either one alone is a usage error. Only with both does
// TierSetting carry the amount the tier depends on.
int runInterest(const Arguments &args, const Context &context)
{
    const RateType rateType = rateTypeFromCode(args.choice(rateTypeOption().name, rateTypeNames()));
    const double principal = args.number(QStringLiteral("principal"));
    const Date from = args.date(QStringLiteral("from"));
    const Date to = args.date(QStringLiteral("to"));
    const double rate = args.number(rateOption().name);
    TierSetting tier;
    if (args.isSet(tieredOption().name)) {
        if (!args.isSet(QStringLiteral("loan-amount")))
            throw UsageError(
                QStringLiteral("选项 --tiered 需要 --loan-amount（分档依据的贷款金额）"));
        tier = {true, args.number(QStringLiteral("loan-amount"))};
    } else if (args.isSet(QStringLiteral("loan-amount"))) {
        throw UsageError(QStringLiteral("选项 --loan-amount 只与 --tiered 一起使用"));
    }
    context.out() << shortestText(loanInterest(rateType, principal, from, to, rate, tier)) << '\n';
    return ExitSuccess;
}

int runNextDate(const Arguments &args, const Context &context)
{
    const RateType period = rateTypeFromCode(args.choice(periodOption().name, rateTypeNames()));
    const Date date = args.date(QStringLiteral("date"));
    context.out() << nextDueDate(period, date).toIso() << '\n';
    return ExitSuccess;
}

int runSchedule(const Arguments &args, const Context &context)
{
    const QList<PlanEntry> entries = planEntries();
    // The index from choice is used directly as a position in `entries`, so planNames(entries)
    // must list the names in the same order as the entries.
    const PlanEntry entry = entries.at(args.choice(planOption().name, planNames(entries)));
    PlanTerms terms;
    terms.amount = args.number(QStringLiteral("amount"));
    terms.start = args.date(QStringLiteral("start"));
    terms.end = args.date(QStringLiteral("end"));
    terms.rateType = rateTypeFromCode(args.choice(rateTypeOption().name, rateTypeNames()));
    terms.rate = args.number(rateOption().name);
    terms.tiered = args.isSet(tieredOption().name);
    const DialogChoices choices = DialogChoices::read(args);
    // All options, including --format, are read before any plan work, so a bad value ends as a
    // usage error before anything is computed. Without --format the output is a table.
    const Format format = args.isSet(QStringLiteral("format"))
                              ? Format(args.choice(QStringLiteral("format"), formatNames()))
                              : Format::Table;

    // A new record: no lines yet, so no repaid line stops or shapes a plan.
    Schedule schedule;
    std::optional<QString> refusal;
    // Starts as --end; a plan that is applied replaces it with the end date the plan returns.
    Date end = terms.end;
    const bool financing = entry.isFinancing();
    try {
        if (financing) {
            const FinancingPlan plan = std::get<FinancingPlan>(entry.plan);
            // The parameters may be absent. The --period/--count choices are applied only when the
            // plan has parameters, and the result of applyChoices is assigned back over them.
            std::optional<ScheduleParams> params = financingPlanParams(plan, terms);
            if (params)
                params = applyChoices(*params, choices);
            // The refusal is asked after the parameters are built. When there is one, the plan is
            // not applied and the schedule stays empty.
            refusal = financingPlanRefusal(plan, terms);
            if (!refusal)
                end = applyFinancingPlan(plan, terms, schedule, params);
        } else {
            const LoanPlan plan = std::get<LoanPlan>(entry.plan);
            // For a loan, both the parameters and the refusal also look at `schedule`, which is
            // still empty at this point.
            std::optional<ScheduleParams> params = loanPlanParams(plan, terms, schedule);
            if (params)
                params = applyChoices(*params, choices);
            refusal = loanPlanRefusal(plan, terms, schedule);
            if (!refusal)
                end = applyLoanPlan(plan, terms, schedule, params);
        }
    } catch (const PlanError &error) {
        writeMessage(context.out(), format, QStringLiteral("error"), error.message());
        return ExitFailure;
    }
    if (refusal) {
        writeMessage(context.out(), format, QStringLiteral("refused"), *refusal);
        return ExitFailure;
    }
    writeSchedule(context.out(), format, schedule, end, financing,
                  scheduleRates(terms, schedule, financing, context));
    return ExitSuccess;
}

} // namespace

// Each command's options list is exactly what parse will accept for it. maxPositionals is left at
// 0, so none of these commands takes positional words.
QList<Command> calculatorCommands()
{
    Command interest;
    interest.name = QStringLiteral("interest");
    interest.synopsis = QStringLiteral("--rate-type T --principal P --from DATE --to DATE --rate R "
                                       "[--tiered --loan-amount A]");
    interest.summary = QStringLiteral("一段时间的利息（GetLX），全精度");
    interest.details = rateTypeDetails();
    interest.options = {
        rateTypeOption(),
        {QStringLiteral("principal"), QStringLiteral("P"), QStringLiteral("本金（元）")},
        {QStringLiteral("from"), QStringLiteral("DATE"), QStringLiteral("起息日期 YYYY-MM-DD")},
        {QStringLiteral("to"), QStringLiteral("DATE"), QStringLiteral("止息日期 YYYY-MM-DD")},
        rateOption(),
        tieredOption(),
        {QStringLiteral("loan-amount"), QStringLiteral("A"),
         QStringLiteral("分档依据的贷款金额（元）")},
    };
    interest.run = runInterest;

    Command nextDate;
    nextDate.name = QStringLiteral("next-date");
    nextDate.synopsis = QStringLiteral("--period T --date DATE");
    nextDate.summary = QStringLiteral("一个周期之后的日期（GetNextDate）");
    nextDate.details = rateTypeDetails();
    nextDate.options = {
        periodOption().withHelp(QStringLiteral("周期")),
        {QStringLiteral("date"), QStringLiteral("DATE"), QStringLiteral("起算日期 YYYY-MM-DD")},
    };
    nextDate.run = runNextDate;

    Command schedule;
    schedule.name = QStringLiteral("schedule");
    schedule.synopsis =
        QStringLiteral("--plan PLAN --amount A --start DATE --end DATE --rate-type T "
                       "--rate R [--tiered] [--period T] [--count N] "
                       "[--format table|csv|json]");
    schedule.summary = QStringLiteral("一种还款方式为新记录生成的约定");
    schedule.details =
        planDetails(planEntries()) +
        QStringLiteral("\n未给出 --period、--count "
                       "时取参数设置窗口的默认值：贷款按利率类别的周期（等额本息为 month、12期），"
                       "期数为贷款天数除以该周期的天数；融资按月、12期。与窗口一样，"
                       "只给出 --period 时期数不随之改变。"
                       "\n无参数设置的方式不理会 --period、--count；等额本息的周期固定为 month。"
                       "\n约定之后列出名义年利率、实际年化利率（XIRR）；贷款另列法定保护上限"
                       "（放款日一年期LPR的4倍，2020-08-20 之前为 24%，LPR 取自 --dir "
                       "的数据库，未给出时取已公布的数值）。"
                       "\n被拒绝或无法计算时退出状态为 1。");
    schedule.options = {
        planOption(),
        {QStringLiteral("amount"), QStringLiteral("A"), QStringLiteral("贷款或融资金额（元）")},
        {QStringLiteral("start"), QStringLiteral("DATE"), QStringLiteral("放款（融资）日期")},
        {QStringLiteral("end"), QStringLiteral("DATE"), QStringLiteral("到期日期")},
        rateTypeOption(),
        rateOption(),
        tieredOption().withHelp(QStringLiteral("分档计息（融资方式不采用）")),
        periodOption(),
        countOption(),
        {QStringLiteral("format"), QStringLiteral("FORMAT"),
         QStringLiteral("table（默认）、csv 或 json")},
    };
    schedule.run = runSchedule;

    return {interest, nextDate, schedule};
}

} // namespace lend::cli
