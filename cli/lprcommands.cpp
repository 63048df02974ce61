/*
 * Registers the lpr list and lpr add commands. Each opens the ledger database from the context,
 * works through an LprStore bound to that database and the context's clock, and prints in the
 * format chosen by --format. For add, any refusal text from the store is printed and the command
 * exits with failure. Otherwise it prints a sentence and two keyed fields.
 */
#include "cli/lprcommands.h"

#include "cli/listoutput.h"
#include "cli/programdata.h"
#include "core/store/lprstore.h"

namespace lend::cli {

namespace {

int runList(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    Database db = openLedgerDatabase(context);
    // The store's column definitions and its rows are combined into one list, which is written as
    // a table, CSV or JSON.
    writeList(context.out(), format,
              listRows(LprStore::columns(), LprStore(db, context.clock()).list()));
    return ExitSuccess;
}

int runAdd(const Arguments &args, const Context &context)
{
    const Date date = args.date(QStringLiteral("date"));
    const double rate = args.number(QStringLiteral("rate"));
    const Format format = listFormatOf(args);
    Database db = openLedgerDatabase(context);
    // add returns an optional refusal text. When there is a value, nothing was added, and the text
    // is printed under the key refused.
    if (const auto refusal = LprStore(db, context.clock()).add(date, rate)) {
        writeMessage(context.out(), format, QStringLiteral("refused"), *refusal);
        return ExitFailure;
    }
    // The sentence shows the rate text as the user typed it, while the LPRRate field carries the
    // parsed number.
    writeOutcome(context.out(), format,
                 QStringLiteral("已添加一年期LPR：%1 起 %2%").arg(date.toIso(), args.text("rate")),
                 {{QStringLiteral("LPRDate"), ListCell::date(DateTime(date))},
                  {QStringLiteral("LPRRate"), ListCell::decimal(rate, 2)}});
    return ExitSuccess;
}

} // namespace

// This file does not check the rules described in add.details; it only reports what LprStore::add
// returns.
QList<Command> lprCommands()
{
    Command list;
    list.name = QStringLiteral("lpr list");
    list.synopsis = QStringLiteral("[--format table|csv|json]");
    list.summary = QStringLiteral("一年期LPR：公布日期与利率（法定利率上限为合同日LPR的4倍）");
    list.options = {listFormatOption()};
    list.run = runList;

    Command add;
    add.name = QStringLiteral("lpr add");
    add.synopsis = QStringLiteral("--date DATE --rate R [--format table|csv|json]");
    add.summary = QStringLiteral("添加一次新公布的一年期LPR");
    add.details = QStringLiteral(
        "该日期已有利率、利率不在 0 到 20 之间（不含 0）、日期晚于 --now 一年以上时拒绝，"
        "退出状态为 1。");
    add.options = {
        {QStringLiteral("date"), QStringLiteral("DATE"),
         QStringLiteral("公布（起用）日期 YYYY-MM-DD")},
        {QStringLiteral("rate"), QStringLiteral("R"), QStringLiteral("一年期LPR，年百分数")},
        listFormatOption()};
    add.run = runAdd;

    return {list, add};
}

} // namespace lend::cli
