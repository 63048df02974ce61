// The loan ledger without windows: a new loan through the loan editor's plan and save,
// showing a loan, confirming a repayment and repaying early. The editor session does the
// work; these commands read the options, answer its dialogs from them and print.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> loanCommands();

} // namespace lend::cli
