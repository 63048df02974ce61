// Numbers a user types into the editors' masked boxes or gives on the command line: a finite
// number that the box's mask can hold (no sign, so not negative), or refused.
#pragma once

#include <QString>

#include <optional>

namespace lend {

// A box of `integerDigits` digits before the point and `decimals` after it.
struct NumberMask
{
    int integerDigits = 8;
    int decimals = 2;

    double maximum() const; // 99999999.99 for 8 and 2
};

// "99999999.99": 融资金额, the early repayment and payment, a line's interest and amount.
inline constexpr NumberMask kAmountMask{8, 2};
// "999999999.99": 贷款金额 and the repayment dialog's amount.
inline constexpr NumberMask kLoanAmountMask{9, 2};
// "999.9999" (loans) and "999.99999" (financing): the rate.
inline constexpr NumberMask kLoanRateMask{3, 4};
inline constexpr NumberMask kFinancingRateMask{3, 5};

// Finite, not negative and at most the mask's maximum (nan, inf and 1e400 do not fit).
bool fitsMask(double value, NumberMask mask);
// The text as a number that fits, blanks around it ignored; nothing otherwise.
std::optional<double> parseMasked(const QString &text, NumberMask mask);

QString badAmountMessage(); // "输入的金额不正确！"

} // namespace lend
