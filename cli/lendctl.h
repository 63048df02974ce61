// lendctl, the command-line companion of the ledger: reads one command line, runs the command
// and returns its exit status (0 done, 1 refused or failed, 2 a wrong command line). Results go
// to `out`, error lines to `err`; nothing else is printed.
#pragma once

#include "cli/command.h"

#include <QStringList>
#include <QTextStream>

namespace lend::cli {

// `args` are the words after the program name.
int run(const QStringList &args, QTextStream &out, QTextStream &err);
int run(const QStringList &args, QTextStream &out, QTextStream &err,
        const Environment &environment);

} // namespace lend::cli
