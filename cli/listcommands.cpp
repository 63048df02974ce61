/*
 * Defines the list commands loans, financings, due, calendar and report. Each one reads its
 * filters from the command line, opens the ledger database, runs one store query and prints the
 * rows as a table, CSV or JSON. Option combinations are checked and dates read before
 * openLedgerDatabase, so a wrong command line fails with a UsageError before the store is opened.
 * Most output goes through listRows with the query's own columns into writeList. The exceptions
 * are the CSV and JSON loan list, which streams its rows one at a time, and the calendar and the
 * ageing and liquidity reports, which build their own JSON objects.
 */
#include "cli/listcommands.h"

#include "cli/listoutput.h"
#include "cli/programdata.h"
#include "cli/sharedoptions.h"
#include "core/common/money.h"
#include "core/store/ageingreportquery.h"
#include "core/store/collectioncalendarquery.h"
#include "core/store/financingduelistquery.h"
#include "core/store/financinglistquery.h"
#include "core/store/financingreportquery.h"
#include "core/store/fundpositionquery.h"
#include "core/store/liquidityquery.h"
#include "core/store/loanduelistquery.h"
#include "core/store/loanlistquery.h"
#include "core/store/loanreportquery.h"

namespace lend::cli {

namespace {

// The filter boxes above the loan and financing lists.
const QString kBill = QStringLiteral("bill");
// Option names used both in recordFilterOptions and by the run functions that read them, so the
// definition and the lookup cannot drift apart.
const QString kEnteredFrom = QStringLiteral("entered-from");
const QString kEnteredTo = QStringLiteral("entered-to");
const QString kNeedsAttention = QStringLiteral("needs-attention");
const QString kStatus = QStringLiteral("status");

// The index of the chosen word is cast straight to LoanStatusFilter, FinancingStatusFilter and, in
// checkNeedsAttention, compared with 0. Those casts rely on this order: open, settled, all.
QStringList statusNames()
{
    return {QStringLiteral("open"), QStringLiteral("settled"), QStringLiteral("all")};
}

// Gives an empty QString for an unset option instead of asking the parser for its text.
QString textOf(const Arguments &args, const QString &name)
{
    return args.isSet(name) ? args.text(name) : QString();
}

// "登记时间": ticked when either end is given; the end left out keeps the page's starting
// value, 30 days ago and today.
std::optional<DateRange> entryDatesOf(const Arguments &args, Date today)
{
    // With neither end given, the entry-date box stays unticked (nullopt). With only --entered-to
    // given, the start is still today minus 30 days, not 30 days before that end.
    if (!args.isSet(kEnteredFrom) && !args.isSet(kEnteredTo))
        return std::nullopt;
    return DateRange{args.isSet(kEnteredFrom) ? args.date(kEnteredFrom) : today.addDays(-30),
                     args.isSet(kEnteredTo) ? args.date(kEnteredTo) : today};
}

// "需立即处理" takes over the date and status boxes; asking for both is a contradiction the
// window resolves silently, the command line names it.
void checkNeedsAttention(const Arguments &args)
{
    if (!args.isSet(kNeedsAttention))
        return;
    // The date boxes are refused outright. Only --status open, the choice at index 0, may go with
    // --needs-attention; settled and all are refused.
    if (args.isSet(kEnteredFrom) || args.isSet(kEnteredTo))
        throw UsageError(QStringLiteral("--needs-attention 不与 --entered-from、--entered-to "
                                        "同用（需立即处理不看登记时间）"));
    if (args.isSet(kStatus) && args.choice(kStatus, statusNames()) != 0)
        throw UsageError(
            QStringLiteral("--needs-attention 只列待归还（未付完）的记录，不与 --status %1 同用")
                .arg(args.text(kStatus)));
}

// Shared by loans and financings, which differ only in the party option's name and two help texts.
// The clerk entry is the shared clerkOption with its value name and help replaced.
QList<OptionDef> recordFilterOptions(const QString &partyOption, const QString &partyHelp,
                                     const QString &statusHelp)
{
    return {
        {kBill, QStringLiteral("TEXT"), QStringLiteral("单号包含的文字")},
        clerkOption()
            .withValueName(QStringLiteral("TEXT"))
            .withHelp(QStringLiteral("业务经办包含的文字")),
        {partyOption, QStringLiteral("TEXT"), partyHelp},
        {kEnteredFrom, QStringLiteral("DATE"),
         QStringLiteral("登记时间从（含），未给出时为 30 天前")},
        {kEnteredTo, QStringLiteral("DATE"), QStringLiteral("登记时间到（含），未给出时为今天")},
        {kNeedsAttention, QString(),
         QStringLiteral("需立即处理：有未还约定在今天 + 提醒天数之前到期（含已逾期）")},
        {kStatus, QStringLiteral("open|settled|all"), statusHelp},
    };
}

// Loan list --------------------------------------------------------------------------------

int runLoans(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    // All option checks come before the database is opened.
    checkNeedsAttention(args);
    LoanListFilter filter;
    filter.billId = textOf(args, kBill);
    filter.clerk = textOf(args, clerkOption().name);
    filter.customer = textOf(args, QStringLiteral("customer"));
    filter.entryDates = entryDatesOf(args, context.clock().today());
    filter.needsAttention = args.isSet(kNeedsAttention);
    // Without --status, the filter keeps its own default; the command's help calls that open.
    if (args.isSet(kStatus))
        filter.status = LoanStatusFilter(args.choice(kStatus, statusNames()));
    filter.includeGivenUp = args.isSet(QStringLiteral("include-given-up"));

    Database db = openLedgerDatabase(context);
    // The reminder lead days are read from the ledger itself, so they can only be set after the
    // database is open.
    filter.hintDays = reminderLeadDays(db);
    const LoanListQuery query(db, context.clock());
    // Table output collects every row through run. CSV and JSON go through forEach into
    // ListStream, one row per callback, and finish is called once after the last row.
    if (format == Format::Table) {
        writeList(
            context.out(), format,
            listRows(LoanListQuery::columns(), query.run(filter.withNeedsAttentionApplied())));
        return ExitSuccess;
    }
    // Programs get each row as it is read: the whole book never sits in memory.
    const ListRowCells<LoanListRow> cells(LoanListQuery::columns());
    ListStream stream(context.out(), format, cells.columns());
    query.forEach(filter.withNeedsAttentionApplied(),
                  [&](const LoanListRow &row) { stream.add(cells.cells(row)); });
    stream.finish();
    return ExitSuccess;
}

// Financing list ---------------------------------------------------------------------------

int runFinancings(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    checkNeedsAttention(args);
    FinancingListFilter filter;
    filter.billId = textOf(args, kBill);
    filter.clerk = textOf(args, clerkOption().name);
    filter.provider = textOf(args, QStringLiteral("provider"));
    filter.entryDates = entryDatesOf(args, context.clock().today());
    filter.needsAttention = args.isSet(kNeedsAttention);
    if (args.isSet(kStatus))
        filter.status = FinancingStatusFilter(args.choice(kStatus, statusNames()));
    // The index of outside, own or all is cast to ProviderClassFilter, so this list's order has to
    // stay that way. An unset --class leaves the filter's default.
    if (args.isSet(QStringLiteral("class")))
        filter.providerClass = ProviderClassFilter(
            args.choice(QStringLiteral("class"),
                        {QStringLiteral("outside"), QStringLiteral("own"), QStringLiteral("all")}));

    Database db = openLedgerDatabase(context);
    filter.hintDays = reminderLeadDays(db);
    const auto rows =
        FinancingListQuery(db, context.clock()).run(filter.withNeedsAttentionApplied());
    writeList(context.out(), format, listRows(FinancingListQuery::columns(), rows));
    return ExitSuccess;
}

// Due lists --------------------------------------------------------------------------------

// "催款时间在": both ends given, or neither for the page's starting range "本月".
DateRange dueRangeOf(const Arguments &args, Date today)
{
    const bool from = args.isSet(QStringLiteral("from"));
    const bool to = args.isSet(QStringLiteral("to"));
    // Neither end gives the current month. Exactly one end is a usage error. Equal ends are
    // allowed and give a one-day range.
    if (!from && !to)
        return dueRangeThisMonth(today);
    if (!from || !to)
        throw UsageError(QStringLiteral("--from 与 --to 须一起给出（都不给时为本月）"));
    const DateRange range{args.date(QStringLiteral("from")), args.date(QStringLiteral("to"))};
    if (range.to < range.from)
        throw UsageError(QStringLiteral("--to 早于 --from"));
    return range;
}

int runDue(const Arguments &args, const Context &context)
{
    if (args.positionals().isEmpty())
        throw UsageError(QStringLiteral("缺少要列出的日程：loans 或 financing"));
    const QStringList kinds{QStringLiteral("loans"), QStringLiteral("financing")};
    // The single positional (maxPositionals is 1) picks the schedule: index 0 is loans and 1 is
    // financing. Any other word is refused before the format is read.
    const qsizetype kind = kinds.indexOf(args.positionals().first());
    if (kind < 0)
        throw UsageError(QStringLiteral("未知的日程：%1（可选 loans, financing）")
                             .arg(args.positionals().first()));
    const Format format = listFormatOf(args);
    DueListFilter filter;
    filter.range = dueRangeOf(args, context.clock().today());
    // The filter gets only the range, --include-older and --name; --name goes in as an empty
    // string when unset.
    filter.includeOlder = args.isSet(QStringLiteral("include-older"));
    filter.name = textOf(args, QStringLiteral("name"));

    Database db = openLedgerDatabase(context);
    if (kind == 0)
        writeList(context.out(), format,
                  listRows(LoanDueListQuery::columns(), LoanDueListQuery(db).run(filter)));
    else
        writeList(
            context.out(), format,
            listRows(FinancingDueListQuery::columns(), FinancingDueListQuery(db).run(filter)));
    return ExitSuccess;
}

// Collection calendar ----------------------------------------------------------------------

std::pair<int, int> monthOf(const Arguments &args, Date today)
{
    const QString name = QStringLiteral("month");
    if (!args.isSet(name))
        return {today.year(), today.month()};
    const QString text = args.text(name);
    // Appending "-01" lets Date::parseIso check the year and month. The size check of 7 also
    // refuses shorter or longer texts that parseIso might accept.
    const auto first = Date::parseIso(text + QStringLiteral("-01"));
    if (text.size() != 7 || !first)
        throw UsageError(QStringLiteral("选项 --month 的值不是月份（YYYY-MM）：%1").arg(text));
    return {first->year(), first->month()};
}

// The columns of a day's lines: those of the month's entries without the day's own (its date
// and weekday), which the day's object carries.
ListColumns<CalendarEntry> dayLineColumns()
{
    ListColumns<CalendarEntry> columns;
    for (const ListColumn<CalendarEntry> &column : CollectionCalendarQuery::entryColumns()) {
        // The day's own date and weekday are left out, because each day's JSON object carries them
        // once. The remaining columns keep their order from entryColumns.
        if (column.field != QStringLiteral("YDDate") && column.field != QStringLiteral("Weekday"))
            columns.push_back(column);
    }
    return columns;
}

QString calendarJson(const CalendarMonth &month)
{
    const ListColumns<CalendarEntry> lineColumns = dayLineColumns();
    QStringList days;
    for (const CalendarDay &day : month.days) {
        std::vector<CalendarEntry> entries;
        // Each due line is wrapped as a CalendarEntry with its day's date and weekday, so the
        // shared entry columns can read it.
        for (const CalendarDueLine &line : day.lines)
            entries.push_back({day.date, day.weekday, line});
        const ListRows lines = listRows(lineColumns, entries);
        // row and weekday are written as bare numbers and isToday through the flag cell's JSON.
        // summary is the cell text unchanged, line breaks included.
        days << jsonObject({
            {QStringLiteral("date"), jsonString(day.date.toIso())},
            {QStringLiteral("row"), QString::number(day.row)},
            {QStringLiteral("weekday"), QString::number(day.weekday)},
            {QStringLiteral("isToday"), ListCell::flag(day.isToday).json()},
            {QStringLiteral("summary"), jsonString(day.itemText)},
            {QStringLiteral("lines"), jsonRows(lines)},
        });
    }
    return jsonObject({{QStringLiteral("year"), QString::number(month.year)},
                       {QStringLiteral("month"), QString::number(month.month)},
                       {QStringLiteral("days"), u'[' + days.join(u',') + u']'}});
}

// Each day with due lines as the calendar's cell shows it: the count, then one line per
// instalment with what is still to collect.
void writeCalendarForPeople(QTextStream &out, const CalendarMonth &month)
{
    // Year and month are printed as plain numbers, so a single-digit month has no leading zero.
    out << QStringLiteral("催款日程：%1年%2月").arg(month.year).arg(month.month) << '\n';
    const QStringList weekdays = calendarWeekdayTitles();
    for (const CalendarDay &day : month.days) {
        // Only the table skips days without due lines; the JSON and CSV forms are built
        // separately.
        if (!day.hasDueLines())
            continue;
        out << '\n'
            << day.date.toIso() << ' ' << weekdays.at(day.weekday)
            << (day.isToday ? QStringLiteral("（今天）") : QString()) << '\n';
        // The cell text separates its lines with carriage returns. Empty pieces, such as one left
        // by a trailing separator, are dropped, and each remaining piece is indented by two
        // spaces.
        for (const QString &line : day.itemText.split(u'\r', Qt::SkipEmptyParts))
            out << QStringLiteral("  ") << line << '\n';
    }
}

int runCalendar(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    const auto [year, month] = monthOf(args, context.clock().today());
    Database db = openLedgerDatabase(context);
    const CalendarMonth calendar = CollectionCalendarQuery(db, context.clock()).run(year, month);
    // Each Format gets its own layout. CSV flattens the month into one row per entry through
    // entries() and uses all of entryColumns, date and weekday included.
    switch (format) {
    case Format::Table:
        writeCalendarForPeople(context.out(), calendar);
        break;
    case Format::Csv:
        writeList(context.out(), format,
                  listRows(CollectionCalendarQuery::entryColumns(), calendar.entries()));
        break;
    case Format::Json:
        context.out() << calendarJson(calendar) << '\n';
        break;
    }
    return ExitSuccess;
}

// Reports ----------------------------------------------------------------------------------

// The ageing report and the liquidity view as one JSON object: {"rows": [...]}, with the
// opening cash at hand before the rows of the liquidity view.
void writeReportObject(QTextStream &out, Format format, const ListRows &rows,
                       const std::optional<double> &opening = std::nullopt)
{
    // In JSON, opening comes first when present and rows follows. The ageing report passes no
    // opening, so its object holds rows alone.
    if (format == Format::Json) {
        QList<QPair<QString, QString>> members;
        if (opening)
            members.append({QStringLiteral("opening"), jsonNumber(*opening)});
        members.append({QStringLiteral("rows"), jsonRows(rows)});
        out << jsonObject(members) << '\n';
        return;
    }
    // The opening balance is printed only above a table; CSV gets the rows without it.
    if (opening && format == Format::Table)
        out << QStringLiteral("期初资金余额：") << formatAmount(*opening) << '\n';
    writeList(out, format, rows);
}

int runAgeing(const Arguments &args, const Context &context, Format format)
{
    // The ageing report counts from one base date only, so --name, --from and --to are refused.
    // The base date defaults to the clock's today, which follows --now.
    for (const char *option : {"name", "from", "to"})
        if (args.isSet(QString::fromLatin1(option)))
            throw UsageError(QStringLiteral("逾期账龄只按 --date 统计，不用 --%1")
                                 .arg(QString::fromLatin1(option)));
    const Date baseDate = args.isSet(QStringLiteral("date")) ? args.date(QStringLiteral("date"))
                                                             : context.clock().today();
    Database db = openLedgerDatabase(context);
    writeReportObject(context.out(), format,
                      listRows(AgeingReportQuery::columns(), AgeingReportQuery(db).run(baseDate)));
    return ExitSuccess;
}

int runLiquidity(const Arguments &args, const Context &context, Format format)
{
    // The liquidity view spans a date range, so --name and --date are refused.
    for (const char *option : {"name", "date"})
        if (args.isSet(QString::fromLatin1(option)))
            throw UsageError(QStringLiteral("资金缺口按 --from、--to 统计，不用 --%1")
                                 .arg(QString::fromLatin1(option)));
    // Unlike the due lists, there is no default range: both ends are required, and equal ends give
    // a single day.
    if (!args.isSet(QStringLiteral("from")) || !args.isSet(QStringLiteral("to")))
        throw UsageError(QStringLiteral("资金缺口须给出 --from 与 --to"));
    const DateRange range{args.date(QStringLiteral("from")), args.date(QStringLiteral("to"))};
    if (range.to < range.from)
        throw UsageError(QStringLiteral("--to 早于 --from"));
    Database db = openLedgerDatabase(context);
    // view.opening goes before the rows in JSON and above them in a table.
    const LiquidityView view = LiquidityQuery(db).run(range);
    writeReportObject(context.out(), format, listRows(LiquidityQuery::dayColumns(), view.days),
                      view.opening);
    return ExitSuccess;
}

int runReport(const Arguments &args, const Context &context)
{
    if (args.positionals().isEmpty())
        throw UsageError(QStringLiteral("缺少报表：loan、financing、fund、ageing 或 liquidity"));
    const QStringList kinds{QStringLiteral("loan"), QStringLiteral("financing"),
                            QStringLiteral("fund"), QStringLiteral("ageing"),
                            QStringLiteral("liquidity")};
    // Index order: loan 0, financing 1, fund 2, ageing 3, liquidity 4. Ageing and liquidity branch
    // off before the --from/--to refusal below, because liquidity needs those options and ageing
    // refuses them with its own message.
    const qsizetype kind = kinds.indexOf(args.positionals().first());
    if (kind < 0)
        throw UsageError(
            QStringLiteral("未知的报表：%1（可选 loan, financing, fund, ageing, liquidity）")
                .arg(args.positionals().first()));
    if (kind == 3)
        return runAgeing(args, context, listFormatOf(args));
    if (kind == 4)
        return runLiquidity(args, context, listFormatOf(args));
    if (args.isSet(QStringLiteral("from")) || args.isSet(QStringLiteral("to")))
        throw UsageError(QStringLiteral("--from、--to 只用于 liquidity"));
    const bool fund = kind == 2;
    // The fund report takes only the base date; its query is given filter.baseDate and never the
    // name.
    if (fund && args.isSet(QStringLiteral("name")))
        throw UsageError(QStringLiteral("资金日报没有名称条件，--name 只用于 loan 和 financing"));
    const Format format = listFormatOf(args);
    ReportFilter filter;
    // --date defaults to the clock's today; per the command's details, lines dated on or before it
    // count as due.
    filter.baseDate = args.isSet(QStringLiteral("date")) ? args.date(QStringLiteral("date"))
                                                         : context.clock().today();
    filter.name = textOf(args, QStringLiteral("name"));

    Database db = openLedgerDatabase(context);
    if (fund)
        writeList(
            context.out(), format,
            listRows(FundPositionQuery::columns(), FundPositionQuery(db).run(filter.baseDate)));
    else if (kind == 1)
        writeList(context.out(), format,
                  listRows(FinancingReportQuery::columns(), FinancingReportQuery(db).run(filter)));
    else
        writeList(context.out(), format,
                  listRows(LoanReportQuery::columns(), LoanReportQuery(db).run(filter)));
    return ExitSuccess;
}

} // namespace

QList<Command> listCommands()
{
    // One format option object is appended to every command, so each list command accepts table,
    // csv and json.
    const OptionDef format = listFormatOption();

    Command loans;
    loans.name = QStringLiteral("loans");
    loans.synopsis =
        QStringLiteral("[--bill TEXT] [--clerk TEXT] [--customer TEXT] [--entered-from DATE] "
                       "[--entered-to DATE] [--needs-attention] [--status open|settled|all] "
                       "[--include-given-up] [--format table|csv|json]");
    loans.summary = QStringLiteral("贷款列表（借贷登记），新单号在前");
    loans.details = QStringLiteral(
        "文字条件按包含查找，撇号、%、_ 都按原样匹配；--customer 查顾客名称或拼音码。\n"
        "--status：open 待归还（默认）、settled 已全还、all 全部。\n"
        "--needs-attention 的提醒天数取参数设置（TQHintDays），以 --now 的日期为今天。");
    loans.options = recordFilterOptions(QStringLiteral("customer"),
                                        QStringLiteral("顾客名称或拼音码包含的文字"),
                                        QStringLiteral("归还状态，默认 open"));
    // --include-given-up exists only for loans and is read in runLoans alone.
    loans.options << OptionDef{QStringLiteral("include-given-up"), QString(),
                               QStringLiteral("含已放弃的贷款")}
                  << format;
    loans.run = runLoans;

    Command financings;
    financings.name = QStringLiteral("financings");
    financings.synopsis =
        QStringLiteral("[--bill TEXT] [--clerk TEXT] [--provider TEXT] [--entered-from DATE] "
                       "[--entered-to DATE] [--needs-attention] [--status open|settled|all] "
                       "[--class outside|own|all] [--format table|csv|json]");
    financings.summary = QStringLiteral("融资列表（拆借登记），新单号在前");
    financings.details = QStringLiteral(
        "文字条件按包含查找，撇号、%、_ 都按原样匹配；--provider 查拆借人名称或拼音码。\n"
        "--status：open 未付完（默认）、settled 已付完、all 全部。\n"
        "--class：outside 外拆、own 自有、all 全部（默认）。");
    financings.options = recordFilterOptions(QStringLiteral("provider"),
                                             QStringLiteral("拆借人名称或拼音码包含的文字"),
                                             QStringLiteral("完成状态，默认 open"));
    // --class exists only for financings; its default, all, comes from leaving the filter
    // untouched.
    financings.options << OptionDef{QStringLiteral("class"), QStringLiteral("outside|own|all"),
                                    QStringLiteral("拆借类别，默认 all")}
                       << format;
    financings.run = runFinancings;

    Command due;
    due.name = QStringLiteral("due");
    due.synopsis = QStringLiteral("loans|financing [--from DATE --to DATE] [--include-older] "
                                  "[--name TEXT] [--format table|csv|json]");
    due.summary = QStringLiteral("催款日程表（loans）或利息支付日程表（financing）");
    due.details = QStringLiteral(
        "loans 列出未归还和部分归还的约定（已放弃的贷款除外），financing 列出未支付的约定。\n"
        "不给 --from、--to 时为本月（以 --now 的日期为今天）。");
    due.options = {
        {QStringLiteral("from"), QStringLiteral("DATE"), QStringLiteral("催款时间从（含）")},
        {QStringLiteral("to"), QStringLiteral("DATE"), QStringLiteral("催款时间到（含）")},
        {QStringLiteral("include-older"), QString(),
         QStringLiteral("包含起始日期之前未归还（未支付）记录")},
        {QStringLiteral("name"), QStringLiteral("TEXT"),
         QStringLiteral("顾客（拆借人）名称或拼音码包含的文字")},
        format,
    };
    // A second positional word is refused by the parser, so runDue only looks at the first.
    due.maxPositionals = 1;
    due.run = runDue;

    Command calendar;
    calendar.name = QStringLiteral("calendar");
    calendar.synopsis = QStringLiteral("[--month YYYY-MM] [--format table|csv|json]");
    calendar.summary = QStringLiteral("催款日程：一个月中每天需跟踪的还款");
    calendar.details = QStringLiteral(
        "不给 --month 时为 --now 所在的月份。table 按天列出日历格中的文字；csv 每笔约定一行；\n"
        "json 为该月每一天（行、星期、是否今天、格中文字）及其约定。");
    calendar.options = {
        {QStringLiteral("month"), QStringLiteral("YYYY-MM"), QStringLiteral("月份")},
        format,
    };
    calendar.run = runCalendar;

    Command report;
    report.name = QStringLiteral("report");
    report.synopsis =
        QStringLiteral("loan|financing|fund|ageing|liquidity [--date DATE] [--name TEXT] "
                       "[--from DATE --to DATE] [--format table|csv|json]");
    report.summary = QStringLiteral("贷款日报（loan）、拆借日报（financing）、资金日报（fund）、"
                                    "逾期账龄（ageing）或资金缺口（liquidity）");
    report.details = QStringLiteral(
        "--date 为到期基准时间，默认为 --now 的日期；约定日期不晚于它的算已到期。\n"
        "没有相应数据的合计为空（json 中为 null）。\n"
        "ageing：未还贷款按最早一期未还约定逾期的天数分为 1-30、31-60、61-90、91-180、181+，\n"
        "已放弃的贷款单列（given-up）；share 为本金占全部未收回本金的百分比。\n"
        "liquidity：--from 到 --to 每天应收借款人、应付拆借人的金额，净额与累计资金余额；\n"
        "opening 为 --from 前一天资金日报的资金余额。json 为 {\"rows\": [...]} 形式的对象。");
    report.options = {
        {QStringLiteral("date"), QStringLiteral("DATE"),
         QStringLiteral("到期基准时间（loan、financing、fund、ageing）")},
        {QStringLiteral("name"), QStringLiteral("TEXT"),
         QStringLiteral("名称或拼音码包含的文字（loan、financing）")},
        {QStringLiteral("from"), QStringLiteral("DATE"), QStringLiteral("资金缺口的首日（含）")},
        {QStringLiteral("to"), QStringLiteral("DATE"), QStringLiteral("资金缺口的末日（含）")},
        format,
    };
    report.maxPositionals = 1;
    report.run = runReport;

    // This order is the order in which these commands appear in the general help.
    return {loans, financings, due, calendar, report};
}

} // namespace lend::cli
