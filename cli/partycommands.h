// Adding the parties of the two ledgers: customers (the borrowers of loans) and fund providers
// (from whom the business borrows).
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> partyCommands();

} // namespace lend::cli
