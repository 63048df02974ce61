// Commands that fill a program folder with demonstration data.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> demoCommands();

} // namespace lend::cli
