// One lendctl command and what it runs with: its options, its usage lines and the context of
// the run (output streams, program folder, clock). Each command group (calculator, data folder,
// and later customers, loans, reports ...) lists its commands in one function; lendctl.cpp
// puts the groups together.
#pragma once

#include "cli/arguments.h"
#include "core/common/clock.h"

#include <QList>
#include <QString>
#include <QTextStream>

#include <functional>
#include <memory>

namespace lend::cli {

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1, // refused by a business rule, or a file or database failure
    ExitUsage = 2,   // the command line itself is wrong
};

// Where the running program sits: the folder of the executable, which is the default program
// folder and holds the region database the build made.
struct Environment
{
    QString executableFolder;

    static Environment ofApplication(); // QCoreApplication::applicationDirPath()
};

// What a command runs with. The global options are read when the context is made, so a bad
// --now or --dir is reported before any command starts.
class Context
{
public:
    Context(QTextStream &out, QTextStream &err, const Environment &environment,
            const Arguments &args);

    QTextStream &out() const { return m_out; }
    QTextStream &err() const { return m_err; }
    const Environment &environment() const { return m_environment; }
    // --dir as an absolute path, or the folder of the executable.
    const QString &programFolder() const { return m_programFolder; }
    bool programFolderGiven() const { return m_programFolderGiven; }
    // --now as a fixed clock, or the system clock.
    const Clock &clock() const { return *m_clock; }

private:
    QTextStream &m_out;
    QTextStream &m_err;
    Environment m_environment;
    QString m_programFolder;
    bool m_programFolderGiven = false;
    std::unique_ptr<Clock> m_clock;
};

// The options every command accepts: --dir and --now.
QList<OptionDef> globalOptions();

struct Command
{
    QString name;
    QString synopsis; // the arguments after the name, as in the usage line
    QString summary;  // one line for the command list
    QString details;  // further usage lines (values of the options), may be empty
    QList<OptionDef> options;
    int maxPositionals = 0;
    std::function<int(const Arguments &, const Context &)> run;
};

} // namespace lend::cli
