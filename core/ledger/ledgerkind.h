// The two ledgers share their schedule rules; where a rule or a text differs, it asks which
// ledger it serves.
#pragma once

namespace lend {

enum class LedgerKind {
    Loan,      // money lent to a customer (TDKMain / TDKYDDetail)
    Financing, // money borrowed from a fund provider (TRZMain / TRZDetail)
};

} // namespace lend
