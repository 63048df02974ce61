// The printed bill of a financing record, seen from the business that borrows: the business
// name, the bill number, the provider with its contact data and bank account, amount, dates,
// rate with its rate-type word, the nominal annual rate and the effective annual cost, the
// payment schedule with its totals and the state of every line, and the signing lines.
#pragma once

#include "core/ledger/records.h"
#include "gui/printing/bill.h"

namespace lend {

Bill financingBill(const FinancingRecord &record, const QString &businessName, Date printedOn);

} // namespace lend
