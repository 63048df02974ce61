// lendctl lpr list | add: the one-year LPR history behind the legal rate check of the loans.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> lprCommands();

} // namespace lend::cli
