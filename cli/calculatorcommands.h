// The loan calculator: interest of a span (loanInterest), the next instalment date (nextDueDate) and
// the lines one repayment plan gives a new loan or financing record. The arithmetic is the
// ledger's own; these commands only read the options, call it and print.
#pragma once

#include "cli/command.h"

namespace lend::cli {

QList<Command> calculatorCommands();

} // namespace lend::cli
