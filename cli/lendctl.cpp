/*
 * Parses one lendctl command line and runs the matching command, prints help, or prints the
 * version. allCommands gathers every command, and commandIndex finds the command word past the
 * global options and their values. dispatch joins a group word with its subcommand and then
 * chooses version, help or a command. For a command, it parses the remaining words against that
 * command's options plus the global ones. run turns a UsageError into ExitUsage and any other
 * std::exception into ExitFailure, then flushes both streams before returning.
 */
#include "cli/lendctl.h"

#include "cli/calculatorcommands.h"
#include "cli/collectioncommands.h"
#include "cli/datacommands.h"
#include "cli/democommands.h"
#include "cli/financingcommands.h"
#include "cli/listcommands.h"
#include "cli/loancommands.h"
#include "cli/lprcommands.h"
#include "cli/maintenancecommands.h"
#include "cli/partycommands.h"
#include "cli/updatecommands.h"
#include "core/store/engineversion.h"

#include <algorithm>
#include <optional>

namespace lend::cli {

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersionSwitch = QStringLiteral("--version");

// This order is the order of the general help. findCommand returns the first command with a given
// name, so a later command of the same name would never be run.
QList<Command> allCommands()
{
    QList<Command> commands;
    commands << dataCommands() << calculatorCommands() << partyCommands() << loanCommands()
             << financingCommands() << demoCommands() << listCommands() << collectionCommands()
             << maintenanceCommands() << updateCommands() << lprCommands();
    return commands;
}

// A group is the first word of two-word commands ("loan" of "loan new").
QList<Command> groupCommands(const QList<Command> &commands, const QString &group)
{
    QList<Command> members;
    for (const Command &command : commands) {
        if (command.name.startsWith(group + u' '))
            members << command;
    }
    return members;
}

// The width never drops below 10, so short names still line up. For example, names of 4 and 8
// characters both get padded to 10.
int nameWidth(const QList<Command> &commands)
{
    int width = 10;
    for (const Command &command : commands)
        width = std::max(width, int(command.name.size()));
    return width;
}

std::optional<Command> findCommand(const QList<Command> &commands, const QString &name)
{
    for (const Command &command : commands) {
        if (command.name == name)
            return command;
    }
    return std::nullopt;
}

bool isHelpSwitch(const QString &word)
{
    return word == QStringLiteral("--help") || word == QStringLiteral("-h");
}

// Each head is padded to 30 characters. A switch without a value shows only --name. leftJustified
// does not cut longer heads, so such a line's help text shifts right.
QString optionLines(const QList<OptionDef> &options)
{
    QStringList lines;
    for (const OptionDef &option : options) {
        const QString head = QStringLiteral("--") + option.name +
                             (option.takesValue() ? u' ' + option.valueName : QString());
        lines << QStringLiteral("  %1  %2").arg(head.leftJustified(30), option.help);
    }
    return lines.join(u'\n');
}

QString generalUsage(const QList<Command> &commands)
{
    QStringList lines{QStringLiteral("lendctl：借贷台账的命令行工具"),
                      QString(),
                      QStringLiteral("用法：lendctl [全局选项] 命令 [参数]"),
                      QStringLiteral("      lendctl --version（程序、SQLite 与 SQLCipher 的版本）"),
                      QString(),
                      QStringLiteral("命令：")};
    const int width = nameWidth(commands);
    for (const Command &command : commands)
        lines << QStringLiteral("  %1  %2").arg(command.name.leftJustified(width), command.summary);
    // help is listed here although no command list contains it; dispatch recognises it by name.
    lines << QStringLiteral("  %1  %2")
                 .arg(kHelp.leftJustified(width),
                      QStringLiteral("本说明；help 命令 显示该命令的用法"))
          << QString() << QStringLiteral("全局选项：") << optionLines(globalOptions()) << QString()
          << QStringLiteral("退出状态：0 完成；1 被拒绝或文件、数据库出错；2 命令行有误");
    return lines.join(u'\n');
}

QString commandUsage(const Command &command)
{
    QStringList lines{QStringLiteral("用法：lendctl %1 %2").arg(command.name, command.synopsis),
                      command.summary};
    if (!command.options.isEmpty())
        lines << QString() << QStringLiteral("选项：") << optionLines(command.options);
    if (!command.details.isEmpty())
        lines << QString() << command.details;
    lines << QString() << QStringLiteral("全局选项：") << optionLines(globalOptions());
    return lines.join(u'\n');
}

QString groupUsage(const QString &group, const QList<Command> &members)
{
    QStringList lines{QStringLiteral("用法：lendctl %1 子命令 [参数]").arg(group), QString(),
                      QStringLiteral("子命令：")};
    const int width = nameWidth(members);
    for (const Command &command : members)
        lines << QStringLiteral("  %1  %2").arg(command.name.leftJustified(width), command.summary);
    lines << QString() << QStringLiteral("各子命令的用法见 lendctl help %1 子命令").arg(group);
    return lines.join(u'\n');
}

// section(' ', 1) keeps the word after the group, so "loan show" gives "show". The list feeds the
// missing-subcommand and unknown-subcommand messages.
QString subcommandList(const QList<Command> &members)
{
    QStringList names;
    for (const Command &command : members)
        names << command.name.section(u' ', 1);
    return names.join(QStringLiteral(", "));
}

// Position of the command word: the first word from `from` on that is neither an option nor the
// value of a global option written before it ("lendctl --dir X init").
qsizetype commandIndex(const QStringList &args, qsizetype from = 0)
{
    // A word such as --dir=X carries its own value. Only a bare global option that takes a value
    // skips the following word. Words starting with '-' (including -h) are passed over, and -1
    // means no command word remains.
    const QList<OptionDef> globals = globalOptions();
    for (qsizetype i = from; i < args.size(); ++i) {
        const QString &word = args.at(i);
        if (!word.startsWith(u'-'))
            return i;
        const bool takesNextWord =
            !word.contains(u'=') &&
            std::any_of(globals.cbegin(), globals.cend(), [&](const OptionDef &o) {
                return QStringLiteral("--") + o.name == word && o.takesValue();
            });
        if (takesNextWord)
            ++i;
    }
    return -1;
}

// The words left when the global options and their values are taken out ("--dir X help loan").
QStringList withoutGlobalOptions(const QStringList &args)
{
    // Each round restarts commandIndex at i, so the values of global options are skipped again.
    // For example, ["--dir", "X", "loan", "show"] gives ["loan", "show"].
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const qsizetype next = commandIndex(args, i);
        if (next < 0)
            break;
        words << args.at(next);
        i = next;
    }
    return words;
}

// The program's release and the engine it runs on, one per line.
int runVersion(QTextStream &out)
{
    out << QStringLiteral("lendctl ") << QStringLiteral(LEND_RELEASE) << '\n'
        << QStringLiteral("SQLite ") << EngineVersion::sqlite() << '\n'
        << QStringLiteral("SQLCipher ") << EngineVersion::sqlcipher() << '\n';
    return ExitSuccess;
}

// Topics are joined with spaces, so "help loan show" finds the command "loan show". A name that is
// both a command and a group shows the command's usage, because findCommand is tried first. The
// group's usage appears only for a single word.
int runHelp(const QList<Command> &commands, const QStringList &topics, QTextStream &out)
{
    if (topics.isEmpty()) {
        out << generalUsage(commands) << '\n';
        return ExitSuccess;
    }
    const QString topic = topics.join(u' ');
    if (const auto command = findCommand(commands, topic)) {
        out << commandUsage(*command) << '\n';
        return ExitSuccess;
    }
    const QList<Command> members = groupCommands(commands, topic);
    if (topics.size() == 1 && !members.isEmpty()) {
        out << groupUsage(topic, members) << '\n';
        return ExitSuccess;
    }
    // A known command followed by more words is reported with its first extra word, not as an
    // unknown command.
    if (topics.size() > 1 && findCommand(commands, topics.first()))
        throw UsageError(QStringLiteral("多余的参数：%1").arg(topics.at(1)));
    throw UsageError(QStringLiteral("未知的命令：%1（见 lendctl help）").arg(topic));
}

int dispatch(const QStringList &args, QTextStream &out, QTextStream &err,
             const Environment &environment)
{
    const QList<Command> commands = allCommands();
    // index points into args. rest keeps every other word, global options included, for the
    // command's own parse later.
    const qsizetype index = commandIndex(args);
    QString name = index < 0 ? QString() : args.at(index);
    QStringList rest = args;
    if (index >= 0)
        rest.removeAt(index);
    // --help or -h anywhere, even after the command word, turns the run into help and not into
    // running the command.
    const bool helpAsked = std::any_of(args.cbegin(), args.cend(), isHelpSwitch);

    // A group's subcommand is the next command word: "lendctl loan show BILL".
    const QList<Command> members =
        name.isEmpty() ? QList<Command>() : groupCommands(commands, name);
    // A group that is a command of its own too ("update" besides "update sign") runs itself
    // unless the next word names one of its subcommands.
    const auto runsItself = [&](qsizetype subIndex) {
        return findCommand(commands, name) &&
               (subIndex < 0 || !findCommand(commands, name + u' ' + rest.at(subIndex)));
    };
    // The subcommand search starts at index in rest; after the removal, that position holds the
    // word that followed the group word. runsItself lets a command such as "update" run on its own
    // when no word follows or the next word is not one of its subcommands.
    if (!members.isEmpty() && !runsItself(commandIndex(rest, index))) {
        const qsizetype subIndex = commandIndex(rest, index);
        if (subIndex < 0) {
            // A bare group word with --help prints the group's usage. Without --help, the error
            // lists the subcommands to choose from.
            if (helpAsked) {
                out << groupUsage(name, members) << '\n';
                return ExitSuccess;
            }
            throw UsageError(QStringLiteral("缺少子命令：%1（可选 %2；见 lendctl help %1）")
                                 .arg(name, subcommandList(members)));
        }
        const QString group = name;
        // takeAt removes the subcommand from rest. For "loan show B1 --format json", name becomes
        // "loan show" and rest keeps "B1 --format json".
        name += u' ' + rest.takeAt(subIndex);
        if (!findCommand(commands, name))
            throw UsageError(QStringLiteral("未知的子命令：%1（可选 %2；见 lendctl help %3）")
                                 .arg(name, subcommandList(members), group));
    }

    // --version only counts when there is no command word and no help was asked. With a command
    // word, the switch stays in rest for that command's parse.
    if (name.isEmpty() && !helpAsked && args.contains(kVersionSwitch))
        return runVersion(out);
    // help as a command word, or a help switch without a command word, prints help. The help
    // switches are removed from the topics, so "help -h loan" asks about loan.
    if (name == kHelp || (helpAsked && name.isEmpty())) {
        QStringList topics = withoutGlobalOptions(rest);
        topics.removeIf(isHelpSwitch);
        return runHelp(commands, topics, out);
    }
    if (name.isEmpty())
        throw UsageError(QStringLiteral("缺少命令（见 lendctl help）"));
    const auto command = findCommand(commands, name);
    if (!command)
        throw UsageError(QStringLiteral("未知的命令：%1（见 lendctl help）").arg(name));
    // The usage is printed without parsing, so a wrong option given together with --help goes
    // unreported.
    if (helpAsked) {
        out << commandUsage(*command) << '\n';
        return ExitSuccess;
    }
    try {
        // The command's options and the global ones are parsed together, and maxPositionals limits
        // the bare words.
        const Arguments parsed =
            Arguments::parse(rest, command->options + globalOptions(), command->maxPositionals);
        const Context context(out, err, environment, parsed);
        return command->run(parsed, context);
    } catch (const UsageError &error) {
        throw UsageError(QStringLiteral("%1（见 lendctl help %2）").arg(error.message(), name));
    }
}

} // namespace

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return run(args, out, err, Environment::ofApplication());
}

int run(const QStringList &args, QTextStream &out, QTextStream &err, const Environment &environment)
{
    // status starts as ExitFailure, and each caught path sets it before the flush.
    int status = ExitFailure;
    try {
        status = dispatch(args, out, err, environment);
    } catch (const UsageError &error) {
        err << QStringLiteral("lendctl: ") << error.message() << '\n';
        status = ExitUsage;
    } catch (const std::exception &error) {
        // A failure the command did not expect (a file or database error): reported, not a crash.
        err << QStringLiteral("lendctl: ") << QString::fromUtf8(error.what()) << '\n';
        status = ExitFailure;
    }
    // Both streams are flushed here, so text written before an error still reaches its device.
    out.flush();
    err.flush();
    return status;
}

} // namespace lend::cli
