// The updater without a window: "lendctl update" runs the same update plan as lendupdate from
// a package folder or a server, answering its questions with Yes and printing each step; the
// publisher's "update keygen" and "update sign" make a package publishable.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> updateCommands();

} // namespace lend::cli
