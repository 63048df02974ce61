// The columns of a loan's agreement lines as the loan editor's grid shows them (group "还贷约定")
// and the printed bill lists them: number, date, principal before the line, principal,
// interest and amount due, amount repaid, state and late interest, with the count and the sums
// below them. Defined once here, as the lists' columns are beside their queries.
#pragma once

#include "core/ledger/agreementline.h"
#include "core/store/listcolumn.h"

namespace lend {

const ListColumns<AgreementLine> &loanScheduleColumns();
// The financing editor's grid ("付息及归还约定") and its bill: a financing line is paid in full
// or not at all and carries no late interest.
const ListColumns<AgreementLine> &financingScheduleColumns();

// The captions of the repayment state of a loan line: "未还", "已还", "部分还".
QStringList repaymentStateCaptions();

} // namespace lend
