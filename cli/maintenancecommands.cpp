/*
 * Provides backup, restore and clear on the command line by handing the work to BackupService,
 * AutomaticBackup, RestoreService, ClearingService and DataClearing. The data folder and clock
 * come from the context, and the database key comes from the settings. Confirmations that the
 * window would ask for become switches: --overwrite answers the replace question and --yes answers
 * the clearing question. A missing --yes throws a usage error. Service failures go to the error
 * stream through reportFailure, while successes print a sentence for people plus keyed fields for
 * programs. Clearing starts only after its own backup has succeeded.
 */
#include "cli/maintenancecommands.h"

#include "cli/listoutput.h"
#include "cli/programdata.h"
#include "core/common/appsettings.h"
#include "core/services/automaticbackup.h"
#include "core/services/backupservice.h"
#include "core/services/clearingservice.h"
#include "core/services/restoreservice.h"
#include "core/store/dataclearing.h"

#include <QFileInfo>

namespace lend::cli {

namespace {

// A failed backup or restore: the message the window would show and why, on the error stream.
// The window's restore failure goes on to say that the program closes, because the window
// has closed its connection by then; a refused restore here has changed nothing, so only the
// first sentence applies.
int reportFailure(const Context &context, const ServiceOutcome &outcome)
{
    context.err() << QStringLiteral("lendctl: ") << outcome.message.section(u'\n', 0, 0);
    // The reason is appended in full-width parentheses only when the service gives one; for
    // example, message "X\nY" with reason "Z" prints lendctl: X（Z）.
    if (!outcome.reason.isEmpty())
        context.err() << QStringLiteral("（%1）").arg(outcome.reason);
    context.err() << '\n';
    return ExitFailure;
}

ListCell pathCell(const QString &path)
{
    // An empty path means there is no saved file, so the cell is a default ListCell rather than an
    // empty text cell.
    return path.isEmpty() ? ListCell() : ListCell::text(path);
}

// The daily automatic backup for a scheduled job: the day's Bak/auto-yyyyMMdd.JDBK unless it
// exists, keeping the newest as many as the settings say.
int runDailyBackup(const Arguments &args, const Context &context)
{
    // --auto fixes the file name and never overwrites, so a FILE or --overwrite given with it is
    // rejected before the database is opened.
    if (!args.positionals().isEmpty() || args.isSet(QStringLiteral("overwrite")))
        throw UsageError(
            QStringLiteral("--auto 不接受 FILE 和 --overwrite：自动备份的文件名是固定的"));
    const Format format = listFormatOf(args);
    Database db = openLedgerDatabase(context);
    const DataFolder folder = dataFolderOf(context);
    // The same keep count goes to runDaily and into the message, so the limit that is reported is
    // the one that was applied.
    const int keep = AppSettings::dailyBackupKeep();
    const AutomaticBackup::DailyOutcome daily = AutomaticBackup::runDaily(
        folder, db, AppSettings::databaseKey(), context.clock().today(), keep);
    if (!daily.outcome.ok)
        return reportFailure(context, daily.outcome);
    // written is false when today's automatic file already exists; the path is printed either way
    // so a scheduled job can find it.
    QString sentence = daily.written ? BackupService::successMessage() + u'\n' + daily.path
                                     : QStringLiteral("今天的自动备份已存在：%1").arg(daily.path);
    // Removed names are listed only when pruning deleted something; for example, keep 30 with 31
    // automatic files leaves one name here.
    if (!daily.removed.isEmpty())
        sentence += u'\n' + QStringLiteral("只保留最新的 %1 个自动备份，已删除：%2")
                                .arg(keep)
                                .arg(daily.removed.join(QStringLiteral("、")));
    writeOutcome(context.out(), format, sentence,
                 {{QStringLiteral("file"), ListCell::text(daily.path)},
                  {QStringLiteral("written"), ListCell::flag(daily.written)},
                  {QStringLiteral("removed"), ListCell::texts(daily.removed)}});
    return ExitSuccess;
}

int runBackup(const Arguments &args, const Context &context)
{
    // --auto switches to the daily path before anything else is read, so that path's own option
    // checks apply instead of the ones below.
    if (args.isSet(QStringLiteral("auto")))
        return runDailyBackup(args, context);
    const Format format = listFormatOf(args);
    Database db = openLedgerDatabase(context);
    const DataFolder folder = dataFolderOf(context);
    // The window proposes Bak/ and the day's date; the command line does the same.
    const QString target = args.positionals().isEmpty()
                               ? BackupService::proposedPath(folder, context.clock().today())
                               : QFileInfo(args.positionals().first()).absoluteFilePath();
    // The window asks before it replaces a file; here the switch is the answer.
    if (QFileInfo::exists(target) && !args.isSet(QStringLiteral("overwrite"))) {
        // The refusal comes before BackupService is built, so the existing file is left untouched
        // and the command exits with failure.
        writeMessage(context.out(), format, QStringLiteral("refused"),
                     QStringLiteral("文件已存在：%1（要覆盖请加 --overwrite）").arg(target));
        return ExitFailure;
    }
    BackupService backup(folder, db, AppSettings::databaseKey());
    // The entry names are collected before create so they can be listed in the success sentence;
    // with three names it ends "（3 个文件：a、b、c）".
    const QStringList names = backup.fileNames();
    const ServiceOutcome outcome = backup.create(target);
    if (!outcome.ok)
        return reportFailure(context, outcome);
    writeOutcome(context.out(), format,
                 QStringLiteral("%1\n%2（%3 个文件：%4）")
                     .arg(outcome.message, target)
                     .arg(names.size())
                     .arg(names.join(QStringLiteral("、"))),
                 {{QStringLiteral("file"), ListCell::text(target)},
                  {QStringLiteral("entries"), ListCell::texts(names)}});
    return ExitSuccess;
}

int runRestore(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    if (args.positionals().isEmpty())
        throw UsageError(QStringLiteral("缺少备份文件 FILE"));
    const QString archive = QFileInfo(args.positionals().first()).absoluteFilePath();
    RestoreService restore(dataFolderOf(context), AppSettings::databaseKey(), context.clock());
    // The archive is checked and unpacked beside DB/ first; a damaged one changes nothing.
    const ServiceOutcome outcome = restore.run(archive);
    if (!outcome.ok)
        return reportFailure(context, outcome);
    // automaticBackupPath is read after run. When it is empty, the sentence about saved data is
    // skipped and pathCell leaves the automaticBackup field empty.
    const QString saved = restore.automaticBackupPath();
    // asLines turns the service's carriage returns into line feeds before more lines are appended.
    QString sentence = asLines(outcome.message);
    if (!saved.isEmpty())
        sentence += u'\n' + QStringLiteral("还原前的数据已存为：%1").arg(saved);
    writeOutcome(context.out(), format, sentence,
                 {{QStringLiteral("restored"), ListCell::text(archive)},
                  {QStringLiteral("automaticBackup"), pathCell(saved)}});
    return ExitSuccess;
}

int runClear(const Arguments &args, const Context &context)
{
    // --basic is read before the --yes check because the usage error names the extra data that
    // --basic would also remove.
    const bool basic = args.isSet(QStringLiteral("basic"));
    // Nothing asks on the command line: the switch is the confirmation the window asks for.
    if (!args.isSet(QStringLiteral("yes")))
        throw UsageError(
            QStringLiteral("数据清除将删除全部贷款、融资记录及其约定和附件登记%1，不能撤销；"
                           "确认清除请加 --yes（建议先用 lendctl backup 备份）")
                .arg(basic ? QStringLiteral("，以及顾客、联系人和拆借人") : QString()));
    const Format format = listFormatOf(args);
    Database db = openLedgerDatabase(context);
    const DataFolder folder = dataFolderOf(context);
    // The data folder is saved into Bak/ first; without that copy nothing is cleared.
    const QString saved = ClearingService::backupPathFor(folder, context.clock().now());
    const ServiceOutcome copied =
        ClearingService::backUp(folder, db, AppSettings::databaseKey(), saved);
    if (!copied.ok)
        return reportFailure(context, copied);
    // clearAll runs only after the copy has succeeded; basic widens it to customers, contacts and
    // lenders, as the details text lists.
    DataClearing::clearAll(db, basic);
    writeOutcome(context.out(), format,
                 QStringLiteral("系统重建完成！") + u'\n' +
                     (basic ? QStringLiteral("已清除业务数据和基本信息（顾客、联系人、拆借人）")
                            : QStringLiteral("已清除业务数据，基本信息保留")) +
                     u'\n' + QStringLiteral("清除前的数据已备份到：%1").arg(saved),
                 {{QStringLiteral("business"), ListCell::flag(true)},
                  {QStringLiteral("basic"), ListCell::flag(basic)},
                  {QStringLiteral("automaticBackup"), ListCell::text(saved)}});
    return ExitSuccess;
}

} // namespace

QList<Command> maintenanceCommands()
{
    // One format option definition is shared by all three commands.
    const OptionDef format = listFormatOption();

    Command backup;
    backup.name = QStringLiteral("backup");
    backup.synopsis = QStringLiteral("[FILE] [--overwrite] | --auto [--format table|csv|json]");
    backup.summary = QStringLiteral("把 DB/ 中的文件备份为一个 ZIP 文件（*.JDBK）");
    backup.details = QStringLiteral(
        "数据库取一致的快照；不给 FILE 时为程序文件夹中的 Bak/yyyyMMdd.JDBK（--now 的日期）。\n"
        "已有的文件只在加 --overwrite 时覆盖。\n"
        "--auto：每日自动备份 Bak/auto-yyyyMMdd.JDBK（当天已有则不再写），只保留最新的若干个\n"
        "（设置文件中的 backup/keep，默认 30），供计划任务使用。");
    backup.options = {
        {QStringLiteral("overwrite"), QString(), QStringLiteral("覆盖已有的备份文件")},
        {QStringLiteral("auto"), QString(),
         QStringLiteral("写当天的自动备份并删除多余的旧自动备份")},
        format,
    };
    // backup accepts at most one FILE; when none is given, runBackup uses the proposed path in
    // Bak/.
    backup.maxPositionals = 1;
    backup.run = runBackup;

    Command restore;
    restore.name = QStringLiteral("restore");
    restore.synopsis = QStringLiteral("FILE [--format table|csv|json]");
    restore.summary = QStringLiteral("从备份文件还原 DB/（先检查，原有文件自动备份到 Bak/）");
    restore.details = QStringLiteral(
        "备份文件须能完整读出、只含不带文件夹的文件名，其中的数据库须能用设置中的密钥打开并通过\n"
        "完整性检查；否则什么也不改，退出状态为 1。备份中没有的文件保留。\n"
        "正在运行的台账程序须在还原后重新启动。");
    restore.options = {format};
    // This sets only the upper bound; runRestore throws a usage error itself when FILE is missing.
    restore.maxPositionals = 1;
    restore.run = runRestore;

    Command clear;
    clear.name = QStringLiteral("clear");
    clear.synopsis = QStringLiteral("[--basic] --yes [--format table|csv|json]");
    clear.summary = QStringLiteral("数据清除（系统重建）：清空业务数据，--basic 时还有基本信息");
    clear.details = QStringLiteral(
        "业务数据：贷款、融资记录、它们的约定和附件登记。基本信息：顾客、顾客联系人、拆借人。\n"
        "参数、拆借类别和地区数据库不动。全部清除或（出错时）什么也不清除。\n"
        "清除前先把 DB/ 备份到 Bak/清除前自动备份yyyyMMdd-hhmmss.JDBK；备份失败则不清除。\n"
        "没有 --yes 时不清除，退出状态为 2。");
    clear.options = {
        {QStringLiteral("basic"), QString(), QStringLiteral("同时清除基本信息（顾客/拆借人）")},
        {QStringLiteral("yes"), QString(), QStringLiteral("确认清除")},
        format,
    };
    clear.run = runClear;

    return {backup, restore, clear};
}

} // namespace lend::cli
