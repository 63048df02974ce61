// Commands on a program folder's data: creating DB/ZYDB.dat and DB/ZYDBSS.dat.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> dataCommands();

} // namespace lend::cli
