// The customer commands beyond adding: list, show, edit and delete, with the customer
// editor's rules and messages (CustomerStore) and the customer list's columns.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> customerCommands();

} // namespace lend::cli
