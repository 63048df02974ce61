// The collection follow-up on the command line: the daily overdue-interest run, the daily
// reminder, the give-up flag of a loan and the deletion of a loan or financing record.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> collectionCommands();

} // namespace lend::cli
