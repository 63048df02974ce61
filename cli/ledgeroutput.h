// How the loan and financing commands print a record, its agreement lines and its totals:
// the columns' names as keys for programs, the editors' titles and code texts for people.
#pragma once

#include "cli/output.h"
#include "core/ledger/ratecheck.h"
#include "core/ledger/records.h"
#include "core/ledger/scheduletotals.h"

namespace lend::cli {

QList<Field> loanHeaderFields(const LoanHeader &header);
QList<Field> financingHeaderFields(const FinancingHeader &header);

// SortIdx, YDDate, BJLift, PayBJ, PayLX, PayTotal, GHStu, GHTotal, GHBJ, GHLX, and for loans
// YCGHLX and YCGHLXGHStu.
QList<Field> loanLineFields(const AgreementLine &line);
QList<Field> financingLineFields(const AgreementLine &line);
Rows loanLineRows(const Schedule &schedule);
Rows financingLineRows(const Schedule &schedule);

// 应还总额 / 已还总额 / 等待归还 (YingHTotal, YiHTotal, DHTotal) as loanTotals gives them;
// financing: 应还本金 / 已还本金 / 等待支付 (Total, YiHTotal, DHTotal).
QList<Field> loanTotalFields(const LoanTotals &totals);
QList<Field> financingTotalFields(const FinancingTotals &totals);

// The legal rate check in percent a year: annualRate, effectiveAnnualRate and legalCap (null
// when unknown), aboveCap and interestAboveCap (yuan); financing: annualRate and
// effectiveAnnualRate.
QList<Field> rateCheckFields(const RateCheck &check);
QList<Field> financingRateFields(const FinancingRates &rates);

// A whole record: {"header":{...},"lines":[...],"totals":{...}} with the `rates` as further
// members, or the parts for people; a warning, when there is one, closes the people's text.
void writeRecord(QTextStream &out, Format format, const QList<Field> &header, const Rows &lines,
                 const QList<Field> &totals, const QList<Field> &rates = {},
                 const std::optional<QString> &warning = std::nullopt);

// One line a command wrote, with facts about the record after it: {"bill":..,"line":{..},...}
// for programs; the heading, the line as a one-row table and the facts for people.
void writeLine(QTextStream &out, Format format, const QString &heading, const QString &billId,
               const QList<Field> &line, const QList<Field> &facts);

} // namespace lend::cli
