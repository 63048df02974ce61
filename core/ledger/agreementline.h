// One agreement line of a schedule: an instalment of a loan (TDKYDDetail) or a payment of a
// financing record (TRZDetail). Financing lines leave the late-interest fields alone.
#pragma once

#include "core/common/date.h"

#include <QtGlobal>

#include <optional>

namespace lend {

enum class RepaymentState {
    NotRepaid = 0,
    Repaid = 1,
    PartlyRepaid = 2, // loans only
};

struct AgreementLine
{
    std::optional<qint64> id;   // the stored key; empty until the line is saved
    int instalment = 0;         // instalment number, shown "第0期"
    DateTime dueDate;           // agreed date; an early repayment carries its time of day
    double principalBefore = 0; // principal owed before this line
    double principalDue = 0;    // principal due in this line
    double interestDue = 0;     // interest due in this line
    double amountDue = 0;       // amount due in this line
    RepaymentState state = RepaymentState::NotRepaid;
    double amountRepaid = 0;               // amount repaid so far
    std::optional<double> principalRepaid; // principal repaid; empty until a repayment is confirmed
    std::optional<double> interestRepaid;  // interest repaid; empty until a repayment is confirmed
    double amountToRepay = 0;
    double lateInterest = 0;         // late interest charged by the daily overdue run
    bool lateInterestRepaid = false; // late interest repaid
    std::optional<double> dailyRate;

    bool isRepaid() const { return state == RepaymentState::Repaid; }
    bool isOpen() const { return state != RepaymentState::Repaid; }
    // Principal still owed once this line's principal is paid.
    double principalAfter() const { return principalBefore - principalDue; }

    bool operator==(const AgreementLine &) const = default;
};

} // namespace lend
