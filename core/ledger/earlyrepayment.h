// Paying a loan (提前还贷) or a borrowing (提前支付) off early: the open future lines are
// dropped, interest is charged from the last remaining line up to now, and one repaid line
// records the payment.
//
// Money already received on a partly repaid line that is dropped is settled here, not lost:
// its interest part is deducted from the interest due (never charging it twice), the rest
// from the principal, and the recorded line carries it with the new payment.
#pragma once

#include "core/ledger/ledgerkind.h"
#include "core/ledger/loanplans.h"
#include "core/ledger/schedule.h"

#include <optional>

namespace lend {

QString earlyRepaymentQuestion(LedgerKind kind);

struct EarlySettlement
{
    LedgerKind kind = LedgerKind::Loan;
    DateTime now;
    Date previous;          // D: the last remaining line's date, or the start
    double principal = 0;   // P: principal after the last remaining line, or the amount
    double advance = 0;     // A: interest paid in advance at the start
    double interest = 0;    // L: interest from D to now, less A, in cents (rounded as shown)
    ReceivedMoney received; // money on the dropped lines

    // The least and most the payment may settle: L and L + P, less what was received.
    double minimumAmount() const;
    double maximumAmount() const;
    QString prompt() const;      // the input box's prompt
    QString promptTitle() const; // the input box's title (the loan asks with the prompt alone)
};

// Drops the open tail (loan: lines not repaid and without late interest, stopping at the first
// repaid line or line with late interest; financing: the unconfirmed tail) and computes the
// settlement at `now`.
EarlySettlement beginEarlyRepayment(LedgerKind kind, const PlanTerms &terms, Schedule &schedule,
                                    DateTime now);

// The financing box is free text: an answer that is not a number the amount box could hold
// ("nan", "inf", "1e400", a negative number) is refused.
std::optional<double> parseEarlyAmount(const QString &text);
QString badEarlyAmountMessage(); // "输入的金额不正确！"

// An amount outside the box's range ("输入的金额不正确！"), below the least or above the most the
// payment may settle is refused; the bounds are compared in cents, as the prompt shows them.
std::optional<QString> earlyAmountRefusal(const EarlySettlement &settlement, double amount);
QString earlyConfirmQuestion(LedgerKind kind, const QString &amountText);

// Appends the repaid line dated now and returns whether the principal is paid off (the record
// is finished only when no other line is left open besides).
bool settleEarly(Schedule &schedule, const EarlySettlement &settlement, double amount);

} // namespace lend
