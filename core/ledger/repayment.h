// Confirming repayments: the loan's next instalment in full or in part (回款确认), and the
// financing ledger's next payment to the provider (支付确认).
#pragma once

#include "core/ledger/schedule.h"

#include <optional>

namespace lend {

// The loan line to confirm: the first partly repaid line, else the first open one; -1 if none.
int repaymentTargetIndex(const Schedule &schedule);
QString noRepaymentTargetMessage(); // "没有需要回款确认的还贷约定！"

enum RepaymentMode : int {
    RepayInFull = 0, // "归还本笔"
    RepayPart = 1,   // "部分归还"
};

// The repayment dialog's due total: principal, interest and late interest less what was
// already received, taken to two decimals as its "0.00" text shows it.
double repaymentDueTotal(const AgreementLine &line);

// The dialog's reaction to a typed amount: the mode it selects, and for an amount above the
// due total the message shown and the total put back.
struct RepaymentAmountState
{
    double amount = 0;
    RepaymentMode mode = RepayInFull;
    std::optional<QString> message;
};
RepaymentAmountState repaymentAmountChanged(double amount, double dueTotal);
std::optional<QString> repaymentConfirmRefusal(double amount, double dueTotal);

QString fullRepaymentQuestion(const AgreementLine &line);
QString partRepaymentQuestion();

// The instalment repaid in full: the amount typed is not stored; late interest is marked repaid.
void confirmFullRepayment(AgreementLine &line);
// A part repayment: interest first, then principal; the amount adds to what was received.
void confirmPartRepayment(AgreementLine &line, double amount);

// Financing: always the earliest unconfirmed line; -1 if none.
int paymentTargetIndex(const Schedule &schedule);
QString noPaymentTargetMessage(); // "没有需要确认的付息约定！"
QString paymentQuestion(const AgreementLine &line);
void confirmPayment(AgreementLine &line);

} // namespace lend
