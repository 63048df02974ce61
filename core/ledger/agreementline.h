// One agreement line of a schedule: an instalment of a loan (TDKYDDetail) or a payment of a
// financing record (TRZDetail). Financing lines leave the late-interest fields alone.
#pragma once

#include "core/common/date.h"

#include <QtGlobal>

#include <optional>

namespace lend {

enum RepaymentState : int {
    NotRepaid = 0,
    Repaid = 1,
    PartlyRepaid = 2, // loans only
};

struct AgreementLine
{
    std::optional<qint64> id; // the stored key; empty until the line is saved
    int sortIdx = 0;          // instalment number, shown "第0期"
    DateTime ydDate;          // agreed date; an early repayment carries its time of day
    double bjLift = 0;        // principal owed before this line
    double payBJ = 0;         // principal due in this line
    double payLX = 0;         // interest due in this line
    double payTotal = 0;      // amount due in this line
    int ghStu = NotRepaid;
    double ghTotal = 0;              // amount repaid so far
    std::optional<double> ghBJ;      // principal repaid; empty until a repayment is confirmed
    std::optional<double> ghLX;      // interest repaid; empty until a repayment is confirmed
    double needGH = 0;
    double ycghlx = 0;               // late interest charged by the daily overdue run
    int ycghlxGHStu = 0;             // late interest repaid: 0 no, 1 yes
    std::optional<double> rll;

    bool isRepaid() const { return ghStu == Repaid; }
    bool isOpen() const { return ghStu != Repaid; }
    // Principal still owed once this line's principal is paid.
    double principalAfter() const { return bjLift - payBJ; }
};

} // namespace lend
