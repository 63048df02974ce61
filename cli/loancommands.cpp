/*
 * Implements the loan subcommands new, show, repay, early and plan by driving a LoanEditor, with
 * command-line options answering the questions its dialogs would ask. Each run reads its options
 * first, then opens a LedgerSession, finds the customer or bill, opens the editor in Edit or
 * Confirm mode and calls its actions. Any message the editor leaves in the session's prompts turns
 * into a refusal through refuse. On success the stored record or the affected agreement line is
 * printed as a table or JSON, and loanCommands registers the five commands with their options and
 * help texts.
 */
#include "cli/loancommands.h"

#include "cli/ledgeroutput.h"
#include "cli/ledgersession.h"
#include "cli/planoptions.h"
#include "cli/sharedoptions.h"
#include "core/services/loaneditor.h"
#include "core/store/customerstore.h"

namespace lend::cli {

namespace {

QString unknownBillMessage(const QString &billId)
{
    return QStringLiteral("找不到借贷单号：%1").arg(billId);
}

// One fact, "finished", true only for FinishState::Finished; the table shows the state's caption
// instead of true or false.
QList<Field> finishFacts(const LoanHeader &header)
{
    return {{QStringLiteral("finished"), QStringLiteral("归还状态"),
             Cell::flag(header.finishState == FinishState::Finished,
                        header.finishState == FinishState::Finished ? QStringLiteral("已还")
                                                                    : QStringLiteral("待还"))}};
}

int runNew(const Arguments &args, const Context &context)
{
    const QList<PlanEntry> entries = loanPlanEntries();
    // The --plan name is looked up by its index in planNames(entries), so both lists must keep the
    // same order; a loan plan entry must hold a LoanPlan or std::get throws.
    const LoanPlan plan =
        std::get<LoanPlan>(entries.at(args.choice(planOption().name, planNames(entries))).plan);
    const QString customerName = args.text(QStringLiteral("customer"));
    const RecordTerms terms = RecordTerms::read(args, kLoanAmountMask, kLoanRateMask);
    const bool tiered = args.isSet(tieredOption().name);
    const DialogChoices choices = DialogChoices::read(args);
    const QString &clerkName = clerkOption().name;
    // Without --clerk the clerk is set to an empty text.
    const QString clerk = args.isSet(clerkName) ? args.text(clerkName) : QString();
    const Format format = formatOf(args);

    LedgerSession session(context);
    // The customer must already exist; an unknown name is refused before the editor opens.
    const std::optional<qint64> customerId = CustomerStore(session.db()).idOfName(customerName);
    if (!customerId)
        return refuse(context, format, {}, QStringLiteral("找不到客户：%1").arg(customerName));
    LoanStore store(session.db(), session.clock());
    LoanEditor editor(store, session.files(), session.clock(), session.prompts());
    // The editor opens on -1 rather than a stored id; a failed open is refused with whatever the
    // prompts collected.
    if (!editor.open(-1, EditorMode::Edit))
        return refuse(context, format, session.prompts().messages());
    editor.pickCustomer(*customerId);
    editor.setStartDate(DateTime(terms.start));
    editor.setEndDate(DateTime(terms.end));
    editor.setAmount(terms.amount);
    editor.setRateType(terms.rateType);
    editor.setRate(terms.rate);
    editor.setTieredInterest(tiered);
    editor.setClerk(clerk);

    // The callback stands in for the schedule dialog: it takes the parameters the dialog would
    // offer, returns them changed by the --period and --count choices, and never cancels.
    editor.runPlan(plan, [&](const ScheduleParams &params) {
        return std::optional<ScheduleParams>(applyChoices(params, choices));
    });
    // A plan that shows a message was refused or could not be computed.
    if (!session.prompts().messages().isEmpty())
        return refuse(context, format, session.prompts().messages());
    // Any repayment question during this save gets no answer, which declines it.
    const AskRepayment noRepaymentInEditMode = [](const AgreementLine &, double) {
        return std::optional<RepaymentAnswer>();
    };
    if (!editor.confirmOrSave(noRepaymentInEditMode))
        return refuse(context, format, session.prompts().messages());

    // Read from the editor after the save, so the bill and id printed are those of the stored
    // loan.
    const LoanHeader &h = editor.record().header;
    // JSON gives programs the bill and the numeric id; other formats print a sentence.
    if (format == Format::Json)
        context.out() << jsonObject({{QStringLiteral("bill"), jsonString(h.billId)},
                                     {QStringLiteral("id"), QString::number(h.id)}})
                      << '\n';
    else
        context.out() << QStringLiteral("已保存贷款：%1（ID %2）").arg(h.billId).arg(h.id) << '\n';
    return ExitSuccess;
}

int runShow(const Arguments &args, const Context &context)
{
    const QString billId = billOf(args);
    const Format format = formatOf(args);
    LedgerSession session(context);
    LoanStore store(session.db(), session.clock());
    const std::optional<qint64> id = store.idOfBill(billId);
    // A bill that does not resolve and a record that does not load get the same refusal.
    const std::optional<LoanRecord> record = id ? store.load(*id) : std::nullopt;
    if (!record)
        return refuse(context, format, {}, unknownBillMessage(billId));
    // The rate is checked against the stored LPR history, and the one result feeds both the rate
    // fields and the cap warning.
    const RateCheck check = checkLoanRate(*record, store.lprHistory());
    writeRecord(context.out(), format, loanHeaderFields(record->header),
                loanLineRows(record->schedule), loanTotalFields(loanTotals(record->schedule)),
                rateCheckFields(check), rateCapWarning(check));
    return ExitSuccess;
}

// The repayment dialog answered from --amount: without it the due total in full; with it the
// mode the amount selects, refused as the dialog refuses it.
AskRepayment repaymentAnswer(std::optional<double> amount, Prompts &prompts)
{
    // Prompts are captured by reference, so the returned function must not outlive the session
    // that owns them. With dueTotal 1000 and no --amount the answer is 1000 repaid in full; with
    // --amount 400 the amount and mode come from repaymentAmountChanged, and a message from it or
    // from repaymentConfirmRefusal becomes a warning and no answer.
    return [amount, &prompts](const AgreementLine &,
                              double dueTotal) -> std::optional<RepaymentAnswer> {
        if (!amount)
            return RepaymentAnswer{dueTotal, RepayInFull};
        const RepaymentAmountState state = repaymentAmountChanged(*amount, dueTotal);
        if (state.message) {
            prompts.warning(*state.message);
            return std::nullopt;
        }
        if (auto refusal = repaymentConfirmRefusal(state.amount, dueTotal)) {
            prompts.warning(*refusal);
            return std::nullopt;
        }
        return RepaymentAnswer{state.amount, state.mode};
    };
}

int runRepay(const Arguments &args, const Context &context)
{
    const QString billId = billOf(args);
    // --amount is optional here and read through the loan amount mask; absent, the due total is
    // repaid.
    const std::optional<double> amount =
        args.isSet(QStringLiteral("amount"))
            ? std::optional(args.masked(QStringLiteral("amount"), kLoanAmountMask))
            : std::nullopt;
    const Format format = formatOf(args);
    LedgerSession session(context);
    LoanStore store(session.db(), session.clock());
    const std::optional<qint64> id = store.idOfBill(billId);
    if (!id)
        return refuse(context, format, {}, unknownBillMessage(billId));
    LoanEditor editor(store, session.files(), session.clock(), session.prompts());
    if (!editor.open(*id, EditorMode::Confirm))
        return refuse(context, format, session.prompts().messages());
    // Taken before confirmOrSave, so the line printed is the one the editor opened on.
    const int target = editor.initialRow();
    if (!editor.confirmOrSave(repaymentAnswer(amount, session.prompts())))
        return refuse(context, format, session.prompts().messages(), finishedRecordMessage(billId));
    // Prints the confirmed line and whether the loan is now finished.
    writeLine(context.out(), format, QStringLiteral("已回款确认"), billId,
              loanLineFields(editor.schedule().at(target)), finishFacts(editor.record().header));
    return ExitSuccess;
}

int runEarly(const Arguments &args, const Context &context)
{
    const QString billId = billOf(args);
    // Read without an isSet check, unlike the optional amount in runRepay.
    const double amount = args.masked(QStringLiteral("amount"), kAmountMask);
    const Format format = formatOf(args);
    LedgerSession session(context);
    LoanStore store(session.db(), session.clock());
    const std::optional<qint64> id = store.idOfBill(billId);
    if (!id)
        return refuse(context, format, {}, unknownBillMessage(billId));
    LoanEditor editor(store, session.files(), session.clock(), session.prompts());
    if (!editor.open(*id, EditorMode::Confirm))
        return refuse(context, format, session.prompts().messages());
    // The callback answers the editor's amount question with --amount, whatever it is asked.
    const bool saved = editor.repayEarly(
        [amount](const QString &, double) { return std::optional<double>(amount); });
    if (!saved)
        return refuse(context, format, session.prompts().messages(), finishedRecordMessage(billId));
    // The last schedule line is printed together with the loan's finish state.
    writeLine(context.out(), format, QStringLiteral("已提前还贷"), billId,
              loanLineFields(editor.schedule().last()), finishFacts(editor.record().header));
    return ExitSuccess;
}

// The plan buttons of the editor on a saved loan: the open tail is replaced by the plan's lines
// (after a partial early repayment, the principal left), then the loan is saved as the editor
// saves it.
int runPlan(const Arguments &args, const Context &context)
{
    const QString billId = billOf(args);
    const QList<PlanEntry> entries = loanPlanEntries();
    const LoanPlan plan =
        std::get<LoanPlan>(entries.at(args.choice(planOption().name, planNames(entries))).plan);
    const DialogChoices choices = DialogChoices::read(args);
    const Format format = formatOf(args);
    LedgerSession session(context);
    LoanStore store(session.db(), session.clock());
    const std::optional<qint64> id = store.idOfBill(billId);
    if (!id)
        return refuse(context, format, {}, unknownBillMessage(billId));
    LoanEditor editor(store, session.files(), session.clock(), session.prompts());
    if (!editor.open(*id, EditorMode::Edit))
        return refuse(context, format, session.prompts().messages());
    // A loan that cannot be saved is refused before the plan runs, so no schedule is computed for
    // it.
    if (!editor.canSave())
        return refuse(context, format, {}, finishedRecordMessage(billId));
    editor.runPlan(plan, [&](const ScheduleParams &params) {
        return std::optional<ScheduleParams>(applyChoices(params, choices));
    });
    // As in runNew, a message after runPlan means the plan was refused or could not be computed.
    if (!session.prompts().messages().isEmpty())
        return refuse(context, format, session.prompts().messages());
    const AskRepayment noRepaymentInEditMode = [](const AgreementLine &, double) {
        return std::optional<RepaymentAnswer>();
    };
    if (!editor.confirmOrSave(noRepaymentInEditMode))
        return refuse(context, format, session.prompts().messages());
    const LoanRecord &record = editor.record();
    // The rate check comes from the editor after the save rather than from the store as in
    // runShow.
    const RateCheck check = editor.rateCheck();
    writeRecord(context.out(), format, loanHeaderFields(record.header),
                loanLineRows(record.schedule), loanTotalFields(loanTotals(record.schedule)),
                rateCheckFields(check), rateCapWarning(check));
    return ExitSuccess;
}

OptionDef billAmountOption(const QString &help)
{
    // repay and early share the --amount option name and value label, each with its own help.
    return {QStringLiteral("amount"), QStringLiteral("X"), help};
}

} // namespace

QList<Command> loanCommands()
{
    // The plan list read here feeds the help of new and plan; the run functions read it again when
    // choosing.
    const QList<PlanEntry> plans = loanPlanEntries();

    Command create;
    create.name = QStringLiteral("loan new");
    create.synopsis =
        QStringLiteral("--customer NAME --amount A --start DATE --end DATE --rate-type T "
                       "--rate R [--tiered] --plan PLAN [--period T] [--count N] "
                       "[--clerk X] [--format table|json]");
    create.summary =
        QStringLiteral("新增贷款：按还款方式生成还贷约定并保存，单号按 --now 的日期编排");
    create.details =
        planDetails(plans) +
        QStringLiteral(
            "\n未给出 --period、--count 时取参数设置窗口的默认值（见 lendctl help schedule）。"
            "\n被拒绝时（找不到客户、还款方式不适用、无法保存）打印原因，退出状态为 1。");
    // new takes --customer first, then the term options and the plan, clerk and format options.
    create.options = QList<OptionDef>{{QStringLiteral("customer"), QStringLiteral("NAME"),
                                       QStringLiteral("客户名称（须已存在）")}};
    create.options << termOptions(QStringLiteral("贷款金额"), QStringLiteral("放款日期"))
                   << QList<OptionDef>{tieredOption(), planOption(),  periodOption(),
                                       countOption(),  clerkOption(), formatOption()};
    create.run = runNew;

    Command show;
    show.name = QStringLiteral("loan show");
    show.synopsis = QStringLiteral("BILL [--format table|json]");
    show.summary = QStringLiteral(
        "一笔贷款：表头、还贷约定与合计（AutoCalc），名义年利率、实际年化利率与法定保护上限");
    show.options = {formatOption()};
    // show, repay, early and plan take the bill number as their single positional argument, read
    // by billOf.
    show.maxPositionals = 1;
    show.run = runShow;

    Command repay;
    repay.name = QStringLiteral("loan repay");
    repay.synopsis = QStringLiteral("BILL [--amount X] [--format table|json]");
    repay.summary = QStringLiteral("回款确认：第一条部分归还或未还的约定");
    repay.details =
        QStringLiteral("不给 --amount 时按应归还合计全部归还（归还本笔）；给出时金额决定归还模式："
                       "等于应归还合计为归还本笔，小于则部分归还。\n"
                       "金额大于应归还合计、为 0，或没有需要确认的约定时打印原因，退出状态为 1。");
    repay.options = {billAmountOption(QStringLiteral("本次实际归还金额（元）")), formatOption()};
    repay.maxPositionals = 1;
    repay.run = runRepay;

    Command early;
    early.name = QStringLiteral("loan early");
    early.synopsis = QStringLiteral("BILL --amount X [--format table|json]");
    early.summary = QStringLiteral("提前还贷：删除未归还的约定，按 --now 计息并记录一条已还约定");
    early.details = QStringLiteral(
        "金额至少为当前未结算利息；还清本金时贷款变为已还，否则剩余本金须在贷款窗口中重新约定。\n"
        "被拒绝时打印原因，退出状态为 1。");
    early.options = {billAmountOption(QStringLiteral("提前还贷金额（元）")), formatOption()};
    early.maxPositionals = 1;
    early.run = runEarly;

    Command planCommand;
    planCommand.name = QStringLiteral("loan plan");
    planCommand.synopsis =
        QStringLiteral("BILL --plan PLAN [--period T] [--count N] [--format table|json]");
    planCommand.summary =
        QStringLiteral("按还款方式重新约定未归还的部分（如部分提前还贷后剩余的本金）并保存");
    planCommand.details =
        planDetails(plans) +
        QStringLiteral(
            "\n与贷款窗口的还款方式按钮相同：删除未归还的约定，按剩余本金生成新约定。"
            "\n被拒绝时（贷款已完成、还款方式不适用、无法保存）打印原因，退出状态为 1。");
    planCommand.options = {planOption(), periodOption(), countOption(), formatOption()};
    planCommand.maxPositionals = 1;
    planCommand.run = runPlan;

    return {create, show, repay, early, planCommand};
}

} // namespace lend::cli
