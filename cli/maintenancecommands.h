// Care of the data folder on the command line: backup and restore of DB/ and the data
// clearing of the system rebuild.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> maintenanceCommands();

} // namespace lend::cli
