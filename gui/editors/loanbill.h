// The printed bill of a loan: the business name, the bill number, the borrower with contact
// data, amount, dates, rate with its rate-type word, purpose, collateral, clerk, the whole
// schedule as the editor's grid shows it (repaid amounts and state per line, totals below) and
// the lines lender and borrower sign on.
#pragma once

#include "core/ledger/records.h"
#include "gui/printing/bill.h"

namespace lend {

class Database;
class Prompter;
struct WindowServices;

// The word after a rate ("天", "月", "季", "年"); none for the ten- and fifteen-day types.
QString rateTypeWord(RateType type);

Bill loanBill(const LoanRecord &record, const QString &businessName, Date printedOn);

// The business name printed on bills: the parameters' name, else the program's display name.
QString billBusinessName(Database *database, const QString &displayName);

// "打印" of the loan list: the saved loan's bill in the print preview; the read error when the
// loan cannot be loaded.
void previewLoanBill(const WindowServices &services, qint64 loanId, QWidget *parent);

} // namespace lend
