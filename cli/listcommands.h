// The main window's lists, due lists, collection calendar and reports on the command line:
// loans, financings, due, calendar and report. They read and print; nothing is written.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> listCommands();

} // namespace lend::cli
