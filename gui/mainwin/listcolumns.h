// The columns of the main window's two lists and their rows as the grid holds them.
#pragma once

#include "core/store/financinglistquery.h"
#include "core/store/loanlistquery.h"
#include "gui/widgets/gridcolumn.h"
#include "gui/widgets/rowset.h"

#include <vector>

namespace lend {

QList<GridColumn> loanListColumns();
RowSet loanListRows(const std::vector<LoanListRow> &rows);

QList<GridColumn> financingListColumns();
RowSet financingListRows(const std::vector<FinancingListRow> &rows);

} // namespace lend
