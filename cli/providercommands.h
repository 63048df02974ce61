// The fund provider commands beyond adding: list, show, edit (also moving a provider into
// another class) and delete, and the class tree's list, add, rename and delete, with the
// provider window's rules and messages (ProviderStore, ProviderClassStore).
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> providerCommands();

} // namespace lend::cli
