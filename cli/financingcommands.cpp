/*
 * Defines the financing new, show, pay and early commands. Each handler reads its options, opens a
 * LedgerSession and a FinancingStore, and looks the record up by bill number where one is given.
 * Changes go through FinancingEditor, built on the session's files, clock and prompts. Refusals
 * are reported from the prompt messages the editor left behind. Output uses the shared writers
 * from ledgeroutput, so table and JSON carry the same fields.
 */
#include "cli/financingcommands.h"

#include "cli/ledgeroutput.h"
#include "cli/ledgersession.h"
#include "cli/planoptions.h"
#include "cli/sharedoptions.h"
#include "core/services/financingeditor.h"
#include "core/store/providerstore.h"

namespace lend::cli {

namespace {

QString unknownBillMessage(const QString &billId)
{
    return QStringLiteral("找不到融资单号：%1").arg(billId);
}

// A single field whose flag is true only for FinishState::Finished; any other state shows 未付.
QList<Field> finishFacts(const FinancingHeader &header)
{
    return {{QStringLiteral("finished"), QStringLiteral("支付状态"),
             Cell::flag(header.finishState == FinishState::Finished,
                        header.finishState == FinishState::Finished ? QStringLiteral("已付")
                                                                    : QStringLiteral("未付"))}};
}

// Creates a financing record in order: parse every option, find the provider by name, open a new
// record, set provider and terms, run the chosen plan, then save. Any refusal stops the command
// before saving.
int runNew(const Arguments &args, const Context &context)
{
    const QList<PlanEntry> entries = financingPlanEntries();
    // args.choice returns a position in planNames(entries), which indexes the same entries list;
    // the entry's plan variant is read as a FinancingPlan.
    const FinancingPlan plan = std::get<FinancingPlan>(
        entries.at(args.choice(planOption().name, planNames(entries))).plan);
    const QString providerName = args.text(QStringLiteral("provider"));
    const RecordTerms terms = RecordTerms::read(args, kAmountMask, kFinancingRateMask);
    const DialogChoices choices = DialogChoices::read(args);
    const QString &clerkName = clerkOption().name;
    // An unset --clerk gives an empty clerk name.
    const QString clerk = args.isSet(clerkName) ? args.text(clerkName) : QString();
    const Format format = formatOf(args);

    LedgerSession session(context);
    const std::optional<qint64> providerId = ProviderStore(session.db()).idOfName(providerName);
    if (!providerId)
        return refuse(context, format, {}, QStringLiteral("找不到拆借人：%1").arg(providerName));
    FinancingStore store(session.db(), session.clock());
    FinancingEditor editor(store, session.files(), session.clock(), session.prompts());
    // The -1 id opens a new record in edit mode; if opening fails, the prompt messages explain
    // why.
    if (!editor.open(-1, EditorMode::Edit))
        return refuse(context, format, session.prompts().messages());
    editor.pickProvider(*providerId);
    editor.setStartDate(DateTime(terms.start));
    editor.setEndDate(DateTime(terms.end));
    editor.setAmount(terms.amount);
    editor.setRateType(terms.rateType);
    editor.setRate(terms.rate);
    editor.setClerk(clerk);

    // The callback returns the editor's parameters with --period and --count applied and never
    // returns empty, so the plan always proceeds with them.
    editor.runPlan(plan, [&](const ScheduleParams &params) {
        return std::optional<ScheduleParams>(applyChoices(params, choices));
    });
    // A plan that shows a message was refused.
    if (!session.prompts().messages().isEmpty())
        return refuse(context, format, session.prompts().messages());
    if (!editor.confirmOrSave())
        return refuse(context, format, session.prompts().messages());

    // Read after saving, so billId and id are the values the save produced.
    const FinancingHeader &h = editor.record().header;
    if (format == Format::Json)
        context.out() << jsonObject({{QStringLiteral("bill"), jsonString(h.billId)},
                                     {QStringLiteral("id"), QString::number(h.id)}})
                      << '\n';
    else
        context.out() << QStringLiteral("已保存融资：%1（ID %2）").arg(h.billId).arg(h.id) << '\n';
    return ExitSuccess;
}

int runShow(const Arguments &args, const Context &context)
{
    // A bill that is not found, and a found id whose record does not load, both end in the same
    // unknown-bill message.
    const QString billId = billOf(args);
    const Format format = formatOf(args);
    LedgerSession session(context);
    FinancingStore store(session.db(), session.clock());
    const std::optional<qint64> id = store.idOfBill(billId);
    const std::optional<FinancingRecord> record = id ? store.load(*id) : std::nullopt;
    if (!record)
        return refuse(context, format, {}, unknownBillMessage(billId));
    writeRecord(context.out(), format, financingHeaderFields(record->header),
                financingLineRows(record->schedule),
                financingTotalFields(financingTotals(record->schedule, record->header.amount)),
                financingRateFields(financingRates(*record)));
    return ExitSuccess;
}

// Confirms the earliest unconfirmed line the editor opens on and reports that one line with the
// record's paid state.
int runPay(const Arguments &args, const Context &context)
{
    const QString billId = billOf(args);
    const Format format = formatOf(args);
    LedgerSession session(context);
    FinancingStore store(session.db(), session.clock());
    const std::optional<qint64> id = store.idOfBill(billId);
    if (!id)
        return refuse(context, format, {}, unknownBillMessage(billId));
    FinancingEditor editor(store, session.files(), session.clock(), session.prompts());
    if (!editor.open(*id, EditorMode::Confirm))
        return refuse(context, format, session.prompts().messages());
    // The row is taken before confirmOrSave, so the line reported afterwards is the one that was
    // confirmed, read from the schedule as it is after saving.
    const int target = editor.initialRow();
    if (!editor.confirmOrSave())
        return refuse(context, format, session.prompts().messages(), finishedRecordMessage(billId));
    writeLine(context.out(), format, QStringLiteral("已支付确认"), billId,
              financingLineFields(editor.schedule().at(target)),
              finishFacts(editor.record().header));
    return ExitSuccess;
}

int runEarly(const Arguments &args, const Context &context)
{
    const QString billId = billOf(args);
    // The editor reads the amount from a text box and refuses what is not a number itself.
    const QString amountText = args.text(QStringLiteral("amount"));
    const Format format = formatOf(args);
    LedgerSession session(context);
    FinancingStore store(session.db(), session.clock());
    const std::optional<qint64> id = store.idOfBill(billId);
    if (!id)
        return refuse(context, format, {}, unknownBillMessage(billId));
    FinancingEditor editor(store, session.files(), session.clock(), session.prompts());
    if (!editor.open(*id, EditorMode::Confirm))
        return refuse(context, format, session.prompts().messages());
    // The callback ignores both strings it is given and always supplies the --amount text, so a
    // non-number amount is refused by the editor, not by option parsing.
    const bool saved = editor.payEarly([&amountText](const QString &, const QString &) {
        return std::optional<QString>(amountText);
    });
    if (!saved)
        return refuse(context, format, session.prompts().messages(), finishedRecordMessage(billId));
    // The reported line is the schedule's last one after payEarly has saved.
    writeLine(context.out(), format, QStringLiteral("已提前支付"), billId,
              financingLineFields(editor.schedule().last()), finishFacts(editor.record().header));
    return ExitSuccess;
}

} // namespace

// Builds the help for plans and the option lists from the same financingPlanEntries that runNew
// indexes, so --plan names and positions agree.
QList<Command> financingCommands()
{
    const QList<PlanEntry> plans = financingPlanEntries();

    Command create;
    create.name = QStringLiteral("financing new");
    create.synopsis =
        QStringLiteral("--provider NAME --amount A --start DATE --end DATE --rate-type T "
                       "--rate R --plan PLAN [--period T] [--count N] [--clerk X] "
                       "[--format table|json]");
    create.summary =
        QStringLiteral("新增融资：按付息方式生成付息约定并保存，单号按 --now 的日期编排");
    create.details =
        planDetails(plans) +
        QStringLiteral(
            "\n未给出 --period、--count 时取参数设置窗口的默认值：按月、12期。"
            "\n被拒绝时（找不到拆借人、付息方式不适用、无法保存）打印原因，退出状态为 1。");
    create.options = QList<OptionDef>{{QStringLiteral("provider"), QStringLiteral("NAME"),
                                       QStringLiteral("拆借人名称（须已存在）")}};
    // The term options come first, then the plan and its period and count, then --clerk and
    // --format.
    create.options << termOptions(QStringLiteral("融资金额"), QStringLiteral("融资日期"))
                   << QList<OptionDef>{planOption().withHelp(QStringLiteral("付息方式")),
                                       periodOption().withHelp(QStringLiteral("付息周期")),
                                       countOption().withHelp(QStringLiteral("付息期数，1 到 999")),
                                       clerkOption(), formatOption()};
    create.run = runNew;

    Command show;
    show.name = QStringLiteral("financing show");
    show.synopsis = QStringLiteral("BILL [--format table|json]");
    show.summary = QStringLiteral("一笔融资：表头、付息及归还约定与合计，名义年利率与实际年化成本");
    show.options = {formatOption()};
    show.maxPositionals = 1;
    show.run = runShow;

    Command pay;
    pay.name = QStringLiteral("financing pay");
    pay.synopsis = QStringLiteral("BILL [--format table|json]");
    pay.summary = QStringLiteral("支付确认：最早一条未确认的付息约定");
    pay.details = QStringLiteral("没有需要确认的约定时打印原因，退出状态为 1。");
    pay.options = {formatOption()};
    pay.maxPositionals = 1;
    pay.run = runPay;

    Command early;
    early.name = QStringLiteral("financing early");
    early.synopsis = QStringLiteral("BILL --amount X [--format table|json]");
    early.summary = QStringLiteral("提前支付：删除未确认的约定，按 --now 计息并记录一条已付约定");
    early.details = QStringLiteral(
        "金额至少为当前未结算利息；付清本金时融资变为已付。\n被拒绝时打印原因，退出状态为 1。");
    early.options = {
        {QStringLiteral("amount"), QStringLiteral("X"), QStringLiteral("提前支付金额（元）")},
        formatOption()};
    early.maxPositionals = 1;
    early.run = runEarly;

    return {create, show, pay, early};
}

} // namespace lend::cli
