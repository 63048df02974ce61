// The financing ledger without windows: a new borrowing from a fund provider through the
// financing editor's plan and save, showing it, confirming the next payment and paying early.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> financingCommands();

} // namespace lend::cli
